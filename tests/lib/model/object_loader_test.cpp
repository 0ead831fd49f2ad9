// The object model of the picture: vertices and polygons read from N1
// objects by the N1 walk, and the files it refuses.
#include <gtest/gtest.h>

#include <random>

#include "model/object_loader.hpp"
#include "stop/fatal.hpp"
#include "support/fixture.hpp"
#include "support/n1_builder.hpp"

namespace {

using model::LoadObject;
using model::ObjectModel;
using testing_support::Bytes;
using testing_support::N1Builder;

// The corners of every polygon as vertex IDs.
std::vector<std::vector<std::int32_t>> PolygonIds(const ObjectModel& m) {
  std::vector<std::vector<std::int32_t>> out;
  for (std::size_t p = 0; p < m.PolygonCount(); ++p) {
    std::vector<std::int32_t> ids;
    for (const auto c : m.Polygon(p))
      ids.push_back(m.vertices[c].id);
    out.push_back(ids);
  }
  return out;
}

std::string StopMessage(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  try {
    LoadObject(bytes, name);
  } catch (const toolkit::FatalStop& stop) {
    EXPECT_EQ(stop.ExitStatus(), 1);
    return stop.message();
  }
  return "(no stop)";
}

TEST(ShapeviewModel, PolygonsAndVerticesOfEveryKind) {
  N1Builder o({1, 0, 0}, {"a b"});  // a needed-file name with a blank
  o.Zero();
  const auto a = o.V01(0, 0, 0);
  const auto b = o.V01(100, 0, 0);
  const auto c = o.V01(100, 50, 10);
  const auto d = o.V02(0, 50, 10, -1, 300);
  o.Flavor(1, {7, 2, a, b, c});
  const auto chain = o.Flavor(13, {a, 5, b});  // no count: runs to the next flavor
  o.Flavor(2, {1, 2, 3, c, d, 0, a});          // reference 0 names nothing
  o.Flavor(1, {7, 0, -1});                     // a polygon of no corner
  o.Flavor(4, {1, 2, chain});
  const auto m = LoadObject(o.Build(), "t.3do");

  ASSERT_EQ(m.vertices.size(), 4u);
  // V01 lines come before V02 lines in vertex.def; a and c, which the F02
  // uses too, are V02 vertices.
  EXPECT_EQ(m.vertices[0].id, b);
  EXPECT_EQ(m.vertices[1].id, a);
  EXPECT_EQ(m.vertices[2].id, c);
  EXPECT_EQ(m.vertices[3].id, d);
  EXPECT_EQ(m.vertices[2].coord[0], 100);
  EXPECT_EQ(m.vertices[2].coord[1], 50);
  EXPECT_EQ(m.vertices[2].coord[2], 10);
  EXPECT_EQ(PolygonIds(m), (std::vector<std::vector<std::int32_t>>{{a, b, c}, {c, d, a}, {}}));
  EXPECT_EQ(m.unresolved, 0);
  EXPECT_EQ(m.Count("V01"), 1);
  EXPECT_EQ(m.Count("V02"), 3);
  EXPECT_EQ(m.Count("F01"), 2);
  EXPECT_EQ(m.Count("F02"), 1);
  EXPECT_EQ(m.Count("F13"), 1);
  EXPECT_EQ(m.Count("F04"), 1);
  EXPECT_EQ(m.Count("F00"), 0);
}

TEST(ShapeviewModel, CornerOnAnEmptyRecordIsLeftOutAndCounted) {
  N1Builder o;
  o.Zero();
  const auto a = o.V01(0, 0, 0);
  const auto b = o.V01(10, 0, 0);
  const auto e = o.Zero();
  o.Flavor(1, {0, 2, a, e, b});
  o.Flavor(11, {1, e});  // makes e an empty record: it has no coordinates
  const auto m = LoadObject(o.Build(), "t.3do");
  EXPECT_EQ(PolygonIds(m), (std::vector<std::vector<std::int32_t>>{{a, b}}));
  EXPECT_EQ(m.unresolved, 1);
  EXPECT_EQ(m.Count("F00"), 1);
}

TEST(ShapeviewModel, FilesThatCannotBeDrawnStop) {
  N1Builder nothing;
  N1Builder no_vertex;
  no_vertex.Flavor(1, {0, 1, 0, -1});
  N1Builder truncated;
  truncated.Flavor(7, {1, 2});  // F07 needs 8 fields
  const struct {
    std::vector<std::uint8_t> bytes;
    std::string message;
  } cases[] = {
      {Bytes().Tag("3DO3").L(0), "x.3do is an N2 3DO file: only N1 objects can be drawn"},
      {Bytes().Tag("3DO4").L(0), "x.3do is a GP 3DO file: only N1 objects can be drawn"},
      {nothing.Build(), "x.3do holds no polygon and no vertex: nothing to draw"},
      {{}, "x.3do holds no polygon and no vertex: nothing to draw"},
      {no_vertex.Build(), "x.3do holds 1 polygon but no vertex with coordinates: nothing to draw"},
      {truncated.Build(),
       "x.3do cannot be read as an N1 3DO file: Unexpected end of file in F07 at 20"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StopMessage(c.bytes, "x.3do"), c.message);
}

TEST(ShapeviewModel, ArbitraryBytesStopWithAMessage) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(1 + random() % 4000);
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(random());
    const auto message = StopMessage(bytes, "r.3do");
    EXPECT_EQ(message.rfind("r.3do ", 0), 0u) << "seed " << seed << ": " << message;
  }
}

}  // namespace
