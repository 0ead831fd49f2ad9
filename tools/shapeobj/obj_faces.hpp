#pragma once
// Which polygons of an object become faces of its OBJ file, and in what
// order: the F01 polygons, then the F02 polygons, each kind in the order of
// flavor.def. A polygon none of whose corners has coordinates has no face.
// The writer and the check of --apply both take the faces from here, so
// that they cannot disagree.
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/object_model.hpp"

namespace shapeobj {

// The groups, in the file's order.
inline constexpr std::string_view kGroups[] = {"F01", "F02"};

struct PolygonGroup {
  std::string_view keyword;
  // Indices of the model's polygons, those without corners included.
  std::vector<std::size_t> polygons;
};

std::vector<PolygonGroup> GroupPolygons(const model::ObjectModel& model);

// The polygons that have a face, in the file's order.
std::vector<std::size_t> FacePolygons(const model::ObjectModel& model);

}  // namespace shapeobj
