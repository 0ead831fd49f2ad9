/*
 * Sorts a model's polygons into groups by keyword, one pass for each, then joins the groups into
 * one list of those with corners; a place in that list is the face's number, its value the
 * polygon's index.
 */
#include "shapeobj/obj_faces.hpp"

namespace shapeobj {

std::vector<PolygonGroup> GroupPolygons(const model::ObjectModel& model) {
  std::vector<PolygonGroup> groups;
  for (const auto keyword : kGroups) {
    PolygonGroup group{keyword, {}};
    for (std::size_t i = 0; i < model.PolygonCount(); ++i) {
      if (model.polygon_flavors[i].keyword == keyword) group.polygons.push_back(i);
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

std::vector<std::size_t> FacePolygons(const model::ObjectModel& model) {
  std::vector<std::size_t> faces;
  for (const auto& group : GroupPolygons(model)) {
    for (const auto i : group.polygons) {
      if (!model.Polygon(i).empty()) faces.push_back(i);
    }
  }
  return faces;
}

}  // namespace shapeobj
