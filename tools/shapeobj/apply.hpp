#pragma once
// shapeobj --apply: the coordinates of an OBJ file taken back into
// vertex.def.
//
// The OBJ must be the object of the definition files: as many vertices as
// vertex.def has V01 and V02 lines, in the same order, and the faces as
// shapeobj wrote them (the same corners, in the same order), since a face
// that was added, removed or re-cornered is an edit that the flavors
// cannot follow. Names in the OBJ's comments, where an editor kept them,
// must agree too. Each coordinate is mapped back to the object's axes and
// rounded to the nearest whole number (halves away from zero); a value
// outside 32 bits is refused.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/object_model.hpp"
#include "shapeobj/obj_reader.hpp"
#include "shapeobj/vertex_fields.hpp"

namespace shapeobj {

struct Applied {
  std::string vertex_text;  // vertex.def with the new coordinates
  std::size_t vertices = 0;
  std::size_t moved = 0;  // vertices with at least one new coordinate
};

// The check of an OBJ file against the definition files, done while the OBJ
// is read: of the OBJ it keeps the rounded coordinates of the vertices that
// vertex.def has lines for, and of the faces only how many matched their
// polygons from the start, and the first two after that, so that its
// memory does not grow with the OBJ's statements. The stops come as if the
// whole OBJ had been read first: one that does not read, then the vertices,
// the faces, the coordinates.
class ObjApply {
 public:
  // Reads the definition files (`folder` names them in the messages, "."
  // for the current one); stops on a text that does not read or an ID that
  // vertex.def lists twice.
  ObjApply(const std::string& obj_name, std::string flavor_text, std::string vertex_text,
           const std::string& folder = ".");
  ~ObjApply();
  ObjApply(const ObjApply&) = delete;
  ObjApply& operator=(const ObjApply&) = delete;

  // A piece of the OBJ text, split anywhere.
  void Read(std::string_view piece);
  // Stops (StopRun, with the file and line where it has one) on the first
  // mismatch; nothing is written here.
  Applied Finish();

 private:
  class Check;
  std::string obj_name_;
  std::string vertex_name_;  // in its folder
  std::string flavor_name_;
  std::string vertex_text_;
  std::vector<VertexLine> lines_;
  model::ObjectModel model_;
  std::unique_ptr<Check> check_;
  ObjReader reader_;
};

}  // namespace shapeobj
