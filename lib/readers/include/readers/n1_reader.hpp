#pragma once
// The N1 reader: the header to the NUM and FIL lines, every flavor found by
// scanning the record area for flavor codes, and the vertex records that the
// flavors refer to (V01 lines, then F00 lines, then V02 lines).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "readers/conversion.hpp"
#include "readers/n1_walk.hpp"
#include "readers/vertex_list.hpp"

namespace readers {

// trackfit's reading half multiplies coordinates while it reads: x, y and
// the flavor fields marked in the N1 table by `shrink`, z by `elevation`.
struct N1Scaling {
  float shrink;
  float elevation;
};

struct N1ReadOptions {
  std::optional<N1Scaling> scaling;
  // An object whose record area holds at least this many bytes has its
  // vertex records printed on a thread of their own while the flavors are
  // printed (N1Walk::Run): the same text, sooner. A smaller one is read in
  // one thread, which starts in less time than a second one would save.
  std::int64_t vertices_aside_from = std::int64_t{1} << 20;
};

// The three steps (N1Step); the type line must already be written. Returns
// the vertex reference list it built.
VertexList ReadN1Object(Conversion& c, const N1ReadOptions& options);

}  // namespace readers
