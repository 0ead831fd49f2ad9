#pragma once
// What --apply needs of an OBJ file: its vertices and its faces, points and
// lines, with the line each stands on and the names that shapeobj's
// comments gave them ("# V01 4" before a v line, "# F01 248" before a face).
//
// Read as every editor writes OBJ: statements one per line, a backslash at
// the end of a line joins the next one, "#" starts a comment. "v x y z" may
// carry a fourth (w) or more numbers (colours), which are not used; corners
// may be written "i", "i/t", "i//n" or "i/t/n", and negative indices count
// back from the last vertex. Every other statement (vt, vn, g, o, s, usemtl,
// mtllib, ...) is passed over.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shapeobj {

// A name from a comment: "V01" and the ID 4, or an empty keyword for none.
struct ObjLabel {
  std::string_view keyword;
  std::int32_t id = 0;
};

struct ObjVertex {
  std::array<double, 3> coord;
  std::int64_t line;
  ObjLabel label;
};

struct ObjFace {
  std::vector<std::uint32_t> corners;  // 0-based indices of the vertices
  std::int64_t line;
  ObjLabel label;
};

struct ObjFile {
  std::vector<ObjVertex> vertices;
  std::vector<ObjFace> faces;  // f, l and p statements, in the file's order
};

// `name` is the file's name for the messages. A statement that does not
// read (a v line without three numbers, a corner that is not an index or
// names no vertex) stops with a message and "<name>, line N".
ObjFile ReadObj(std::string_view text, const std::string& name);

}  // namespace shapeobj
