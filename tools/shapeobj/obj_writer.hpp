#pragma once
// An N1 object as a Wavefront OBJ file.
//
// One "v" line per vertex, in the order of vertex.def, each after a comment
// "# V01 <ID>" (or V02) that names it; then the polygons by kind, "g F01"
// and "g F02", each face after a comment "# F01 <ID>" that names its
// flavor. A face lists its corners as 1-based indices of the v lines, in
// the record's order. Polygons of one corner are written as a point ("p")
// and of two as a line ("l"): OBJ faces have three corners or more, and
// readers refuse shorter ones. Coordinates are whole numbers, axes as in
// axes.hpp. Line ends are LF.
#include <string>
#include <string_view>

#include "model/object_model.hpp"

namespace shapeobj {

// `source` is the 3DO file's name as the user gave it, for the first line.
std::string WriteObj(const model::ObjectModel& model, std::string_view source);

}  // namespace shapeobj
