#include "support/large_object.hpp"

#include "support/reshape_run.hpp"
#include "toolkit/number_format.hpp"

namespace testing_support {

DefinitionPair LargeN1Definitions(std::int32_t vertices) {
  std::string vertex, flavor = "NUM   1  0  0\nFIL track.bm\n";
  vertex.reserve(static_cast<std::size_t>(vertices) * 44);
  std::uint32_t seed = 12345;
  auto next = [&seed](std::int32_t range) {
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
  for (std::int32_t v = 1; v + 3 <= vertices; v += 4, ++id) {
    flavor += "F01 ";
    toolkit::AppendField(flavor, id, 6);
    for (std::int32_t field : {7, 3, v, v + 1, v + 2, v + 3})
      toolkit::AppendField(flavor, field, 12);
    flavor += '\n';
  }
  const std::int32_t list = id++;
  flavor += "F11 " + std::to_string(list) + " 3 " + std::to_string(first_flavor) + " " +
            std::to_string(first_flavor + 1) + " " + std::to_string(first_flavor + 2) + "\n";
  flavor += "F16 " + std::to_string(id) + " " + std::to_string(list) + " 0\n";
  return {FlavorDef(flavor), VertexDef(1, vertex)};
}

}  // namespace testing_support
