#include <algorithm>
#include <cstdint>

#include "fuzz/seeds/seed_set.hpp"
#include "support/oval_track.hpp"
#include "support/trk_builder.hpp"

namespace fuzz_seeds {
namespace {

using testing_support::Segment;
using testing_support::TrkBuilder;

// Factors in 4096ths: 1.5 and 1.2, 0.5 and 1, 1 and 1, 2.5 and 0.8.
constexpr std::int16_t kFactors[][2] = {{6144, 4915}, {2048, 4096}, {4096, 4096}, {10240, 3277}};

// Sized once and filled by position: the growing form is misread by
// GCC 12's overflow warning in optimised builds.
Bytes WithFactors(const Bytes& file, const std::int16_t (&factors)[2]) {
  Bytes input(4 + file.size());
  for (std::size_t i = 0; i < 2; ++i) {
    input[2 * i] = static_cast<std::uint8_t>(factors[i] & 0xFF);
    input[2 * i + 1] = static_cast<std::uint8_t>((factors[i] >> 8) & 0xFF);
  }
  std::copy(file.begin(), file.end(), input.begin() + 4);
  return input;
}

void AddWithFactors(SeedSet& seeds, const std::string& target, const std::string& name,
                    const Bytes& file) {
  for (std::size_t i = 0; i < std::size(kFactors); ++i)
    seeds.Add(target, name + "-" + std::to_string(i), WithFactors(file, kFactors[i]));
}

// A TRK file with segments of kinds 0 to 3, walls, the unset marker in a
// section's last long, and a few bytes after the last segment.
Bytes TrkOfEveryKind() {
  TrkBuilder t;
  for (int i = 0; i < 17; ++i)
    t.header[static_cast<std::size_t>(i)] = 1000 * i - 7;
  t.sections_per_segment = 2;
  t.segment_table = {1, 2, 3, 4};
  for (int i = 0; i < 8; ++i) {
    t.sections.push_back({10, -20, 30, -40, 50, -60, 70, i % 3 == 0 ? -858993460 : 80});
  }
  t.surfaces = {{100, 200, 3}, {-100, -200, 4}};
  t.segments.push_back(Segment(0, {11, 12, 13}, {}, {1, 2, 3, 4, 5, 6}));
  t.segments.push_back(Segment(1, {21, 22, 23}, {24, 25}, {1, 2, 3, 4, 5, 6},
                               {{1, 500, -500, 0, 0}, {2, 600, -600, 0, 0}}));
  t.segments.push_back(Segment(2, {31, 32, 33}, {34, 35}, {1, 2, 3, 4, 5, 6}, {{3, 7, 8, 9, 9}}));
  t.segments.push_back(Segment(3, {41, 42, 43}, {}, {1, 2, 3, 4, 5, 6}));
  t.trailer = {1, 2, 3, 4, 5};
  return t.Build();
}

}  // namespace

void AddTrackSeeds(SeedSet& seeds, const std::string& samples_dir) {
  const auto oval = testing_support::BuildOvalTrack();
  AddWithFactors(seeds, "trk_walk_fuzzer", "oval.trk", oval.trk);
  AddWithFactors(seeds, "trk_walk_fuzzer", "sample-oval.trk", ReadFile(samples_dir + "/oval.trk"));
  AddWithFactors(seeds, "trk_walk_fuzzer", "every-kind.trk", TrkOfEveryKind());
  AddWithFactors(seeds, "trackfit_fuzzer", "oval.3do", oval.object);
  AddWithFactors(seeds, "trackfit_fuzzer", "sample-oval.3do", ReadFile(samples_dir + "/oval.3do"));
  // Every N1 object seed of unshape is a trackfit seed too.
  const auto n1 = seeds.seeds().find("unshape_n1_fuzzer");
  if (n1 == seeds.seeds().end()) return;
  const auto objects = n1->second;
  for (const auto& [name, bytes] : objects)
    AddWithFactors(seeds, "trackfit_fuzzer", name, bytes);
}

}  // namespace fuzz_seeds
