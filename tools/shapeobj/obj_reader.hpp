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
#include <span>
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

// A face as it is read: its corners are the reader's until the next
// statement.
struct ObjFace {
  std::span<const std::uint32_t> corners;  // 0-based indices of the vertices
  std::int64_t line;
  ObjLabel label;
};

// What is done with the statements, one at a time in the file's order: the
// reader itself keeps none of them.
class ObjStatements {
 public:
  virtual ~ObjStatements() = default;
  virtual void Vertex(const ObjVertex& vertex) = 0;
  virtual void Face(const ObjFace& face) = 0;  // f, l and p statements
};

// Reads an OBJ text given in pieces, split anywhere, and hands each
// statement to `to` as soon as its line is complete. `name` is the file's
// name for the messages. A statement that does not read (a v line without
// three numbers, a corner that is not an index or names no vertex) stops
// with a message and "<name>, line N".
class ObjReader {
 public:
  ObjReader(const std::string& name, ObjStatements& to);
  ObjReader(const ObjReader&) = delete;
  ObjReader& operator=(const ObjReader&) = delete;

  void Read(std::string_view piece);
  // The last line, when the text does not end with a line break.
  void End();

 private:
  // A complete line; `more` says whether any text follows it, since a
  // backslash at the end of the last line joins nothing.
  void Line(std::string_view part, bool more);
  void Statement(std::string_view text);
  void Vertex(std::string_view numbers);
  void Face(std::string_view corners);
  [[noreturn]] void Stop(std::string message) const;

  const std::string& name_;
  ObjStatements& to_;
  std::string partial_;  // a line begun in an earlier piece
  std::string held_;     // a line that ends with a backslash, before more text is known
  bool holding_ = false;
  std::string joined_;                  // a statement continued over lines
  std::int64_t line_ = 0;               // of the line read last
  std::int64_t first_line_ = 0;         // of the statement
  std::int64_t vertices_ = 0;           // so far
  std::vector<std::uint32_t> corners_;  // of the face read last
  ObjLabel vertex_label_;
  ObjLabel face_label_;
};

}  // namespace shapeobj
