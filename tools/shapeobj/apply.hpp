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
#include <cstddef>
#include <string>
#include <string_view>

namespace shapeobj {

struct Applied {
  std::string vertex_text;  // vertex.def with the new coordinates
  std::size_t vertices = 0;
  std::size_t moved = 0;  // vertices with at least one new coordinate
};

// Stops (QuickEnd, with the file and line where it has one) on the first
// mismatch; nothing is written here.
Applied ApplyObj(std::string_view obj_text, const std::string& obj_name, std::string flavor_text,
                 const std::string& vertex_text);

}  // namespace shapeobj
