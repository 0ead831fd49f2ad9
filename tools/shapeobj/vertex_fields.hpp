#pragma once
// The coordinate fields of the V01 and V02 lines of an N1 vertex.def, with
// their places in the text, so that new coordinates can be written into
// exactly those bytes and every other byte stays as it was.
//
// A field is the number and the blanks right before it on its line: the
// grammar's coordinates are number fields right-aligned in 12 columns, and a
// new value takes the columns the old one took, with one blank first when
// it fills them (a tab or a line break before a field is not part of it and
// stays).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shapeobj {

// Places in the text, which is below 2 GiB (as every input is), in 32 bits:
// one of these is kept for each coordinate of a large object.
struct CoordinateField {
  std::uint32_t begin;   // the first blank before the number
  std::uint32_t number;  // the number's first character
  std::uint32_t end;     // after the number
  std::int32_t value;
};

struct VertexLine {
  std::string_view keyword;  // V01 or V02
  std::int32_t id;
  CoordinateField coord[3];
};

// The V01 and V02 lines in the order of the file. Reads the text as reshape
// does: a text that does not read (a type other than 1, a word that is not
// a number, an unknown keyword) stops with a message that says where, in
// the file `name`.
std::vector<VertexLine> FindVertexLines(const std::string& text,
                                        const std::string& name = "vertex.def");

// The text with the coordinates of each line replaced by `coords` (one
// entry per line, x y z). A field whose value does not change keeps its
// bytes.
std::string RewriteCoordinates(const std::string& text, const std::vector<VertexLine>& lines,
                               const std::vector<std::array<std::int32_t, 3>>& coords);

}  // namespace shapeobj
