/*
 * Generates large but repeatable inputs as text and turns them into a track's three files.
 * LargeN1Definitions writes the vertex and flavor texts with matching IDs; LargeTrack passes them
 * through ReshapeText for the object, then adds a one-segment TRK file and a text of numbered
 * lines.
 */
#include "support/large_object.hpp"

#include <algorithm>
#include "fields/number_format.hpp"
#include "support/reshape_run.hpp"
#include "support/trk_builder.hpp"

namespace testing_support {

DefinitionPair LargeN1Definitions(std::int32_t vertices) {
  // Must be computed before `vertices` is capped: 110002 gives 1 + 4 * 2 = 9 names and 110000
  // vertices.
  const std::int32_t names = 1 + 4 * std::max(0, vertices - kMostVertices);
  vertices = std::min(vertices, kMostVertices);
  std::string vertex, flavor = "NUM " + std::to_string(names) + "  0  0\nFIL track.bm\n";
  flavor.reserve(static_cast<std::size_t>(names) * 13);
  for (std::int32_t n = 1; n < names; ++n) {
    flavor += "FIL t";
    // The number always has seven digits, so with the "t" a name fills exactly the 8-byte field.
    toolkit::AppendNumber(flavor, 1000000 + n % 9000000, 0);
    flavor += '\n';
  }
  vertex.reserve(static_cast<std::size_t>(vertices) * 44);
  std::uint32_t seed = 12345;
  auto next = [&seed](std::int32_t range) {
    // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. A range of
    // 30000 takes the remainder by 60001, then subtracts 30000, giving -30000 to 30000.
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::int32_t>((seed >> 8) % static_cast<std::uint32_t>(2 * range + 1)) -
           range;
  };
  for (std::int32_t id = 1; id <= vertices; ++id) {
    vertex += "V01 ";
    toolkit::AppendField(vertex, id, 6);
    toolkit::AppendField(vertex, next(2000000), 12);
    toolkit::AppendField(vertex, next(2000000), 12);
    toolkit::AppendField(vertex, next(30000), 12);
    vertex += '\n';
  }
  const std::int32_t first_flavor = vertices + 1;
  std::int32_t id = first_flavor;
  // One to three vertices left over after the last full group are not drawn.
  for (std::int32_t v = 1; v + 3 <= vertices; v += 4, ++id) {
    flavor += "F01 ";
    toolkit::AppendField(flavor, id, 6);
    for (std::int32_t field : {7, 3, v, v + 1, v + 2, v + 3})
      toolkit::AppendField(flavor, field, 12);
    flavor += '\n';
  }
  // The list takes the next free ID and the root the one after. Its three entries are faces only
  // from 12 vertices up: then the faces are 13 to 15, the list 16 and the root 17.
  const std::int32_t list = id++;
  flavor += "F11 " + std::to_string(list) + " 3 " + std::to_string(first_flavor) + " " +
            std::to_string(first_flavor + 1) + " " + std::to_string(first_flavor + 2) + "\n";
  flavor += "F16 " + std::to_string(id) + " " + std::to_string(list) + " 0\n";
  return {FlavorDef(flavor), VertexDef(1, vertex)};
}

TrackFixture LargeTrack(std::int32_t vertices, std::int32_t sections, std::int32_t lines) {
  TrackFixture track;
  const auto defs = LargeN1Definitions(vertices);
  track.object = ReshapeText(defs.flavor, defs.vertex).bytes;
  TrkBuilder t;
  t.header = {1, 0, 36000, 0, 0, 0, 8, 6000, 3000, 5200, 2200, 800, 400, 0, 0, 0, 0};
  // The single segment owns all the sections, so its table needs just the one start, 0.
  t.sections_per_segment = sections;
  t.segment_table = {0};
  t.sections.reserve(static_cast<std::size_t>(sections));
  for (std::int32_t i = 0; i < sections; ++i) {
    const std::int32_t h = i % 1000;
    t.sections.push_back({h, h, h + 10, h + 10, 0, 0, 4500 + i % 77, 900});
  }
  t.segments = {Segment(1, {9000, 800, 0}, {3, 4}, {0, 0, 0, 0, 0, 0}, {{1, 6000, 3000, 0, 0}})};
  track.trk = t.Build();
  track.txt.reserve(static_cast<std::size_t>(lines) * 24);
  for (std::int32_t i = 0; i < lines; ++i) {
    track.txt += "pos " + std::to_string(i * 7 % 100000) + " " + std::to_string(i % 9000) +
                 ".25 -" + std::to_string(i % 300) + "\n";
  }
  return track;
}

}  // namespace testing_support
