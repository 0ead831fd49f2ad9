#include "support/oval_track.hpp"

#include <array>

#include "support/n1_builder.hpp"
#include "support/reshape_run.hpp"
#include "support/trk_builder.hpp"

namespace testing_support {
namespace {

constexpr int kSections = 8;
// Unit vectors x 1000 at every 45 degrees, so that the sample is the same
// on every machine.
constexpr std::array<std::array<std::int32_t, 2>, kSections> kDirections = {{
    {1000, 0},
    {707, 707},
    {0, 1000},
    {-707, 707},
    {-1000, 0},
    {-707, -707},
    {0, -1000},
    {707, -707},
}};
constexpr std::int32_t kHeights[kSections] = {0, 120, 240, 120, 0, -80, -160, -80};

// The object: an inner and an outer ring of V01 vertices, one F01 road
// face per section, a start gantry of V02 vertices drawn by an F02, a
// palette (F03, kept as it is), a sign's size (F12) and a marker (F08).
// The root F16 names the track's list of parts (F11), whose first entry is
// the list of the scenery (F11): the two lists that grow with the track.
std::vector<std::uint8_t> BuildObject() {
  N1Builder o({1, 0, 0}, {"oval.bmp"});
  o.Zero();
  std::int32_t inner[kSections], outer[kSections];
  for (int i = 0; i < kSections; ++i) {
    const auto [c, s] = kDirections[static_cast<std::size_t>(i)];
    inner[i] = o.V01(5200 * c / 1000, 2200 * s / 1000, kHeights[i]);
    outer[i] = o.V01(6000 * c / 1000, 3000 * s / 1000, kHeights[i]);
  }
  const auto g0 = o.V02(6000, -100, 0, 1, 0);
  const auto g1 = o.V02(6000, -100, 600, 1, 1);
  const auto g2 = o.V02(5200, -100, 600, 1, 2);
  const auto g3 = o.V02(5200, -100, 0, 1, 3);
  std::int32_t road[kSections];
  for (int i = 0; i < kSections; ++i) {
    const int j = (i + 1) % kSections;
    road[i] = o.Flavor(1, {20 + i % 2, 3, inner[i], outer[i], outer[j], inner[j]});
  }
  const auto gantry = o.Flavor(2, {4, 0, 3, g0, g1, g2, g3});
  const auto palette = o.Flavor(3, {16, 32, 64});
  const auto sign = o.Flavor(12, {-400, -200, 400, 200});
  const auto marker = o.Flavor(8, {1, 0, 0, 0, 800, road[0], gantry, palette});
  const auto scenery = o.Flavor(11, {3, gantry, sign, marker});
  const auto parts = o.Flavor(11, {1 + kSections, scenery, road[0], road[1], road[2], road[3],
                                   road[4], road[5], road[6], road[7]});
  const auto root = o.Flavor(16, {parts, 1, palette});
  // Laid out as reshape writes it, so that unshape and reshape of the
  // sample give back the shipped file.
  return InReshapeLayout(o.Build(root));
}

// The TRK file: two sections per segment, four segments of kinds 1, 2, 3
// and 2, two surface records, walls on two of the segments.
std::vector<std::uint8_t> BuildTrk() {
  TrkBuilder t;
  t.header = {1, 0, 36000, 0, 0, 0, 8, 6000, 3000, 5200, 2200, 800, 400, 0, 0, 0, 0};
  t.sections_per_segment = 2;
  t.segment_table = {0, 2, 4, 6};
  for (int i = 0; i < kSections; ++i) {
    const std::int32_t h = kHeights[i];
    const std::int32_t unset = static_cast<std::int32_t>(0xCCCCCCCCu);
    t.sections.push_back({h, h, h + 10, h + 10, 0, 0, 4500, i % 2 == 0 ? unset : 900});
  }
  t.surfaces = {{800, 40, 1}, {400, 40, 2}};
  t.segments = {Segment(1, {9000, 800, 0}, {3, 4}, {0, 0, 0, 0, 0, 0},
                        {{1, 6000, 3000, 0, 0}, {2, 5200, 2200, 0, 0}}),
                Segment(2, {9000, 800, 0}, {4000, 2000}, {0, 0, 0, 0, 0, 0}),
                Segment(3, {9000, 800, 0}, {}, {0, 0, 0, 0, 0, 0}, {{1, -6000, 0, 0, 0}}),
                Segment(2, {9000, 800, 0}, {-4000, -2000}, {0, 0, 0, 0, 0, 0})};
  return t.Build();
}

}  // namespace

TrackFixture BuildOvalTrack() {
  return {BuildObject(), BuildTrk(),
          "Oval: a small sample track\r\n"
          "length 36000\r\n"
          "width 800.0\r\n"
          "pit_lane 2400 -400\r\n"};
}

}  // namespace testing_support
