/*
 * Reduces a model to what a drawing needs: its box, its distinct edges and the vertices left over.
 * MeasureObject marks both ends of an edge when it first stores it, and whatever is unmarked at
 * the end is a lone vertex.
 */
#include "shapeview/object_geometry.hpp"

#include <algorithm>
#include <unordered_set>

namespace shapeview {
namespace {

Box BoundingBox(const std::vector<model::Vertex>& vertices) {
  Box box{};
  for (int axis = 0; axis < 3; ++axis) {
    // Starting from zero would pull the origin into the box: x values 5 and 9 would give 0 to 9.
    box.lo[axis] = box.hi[axis] = vertices.front().coord[axis];
  }
  for (const auto& v : vertices) {
    for (int axis = 0; axis < 3; ++axis) {
      box.lo[axis] = std::min(box.lo[axis], v.coord[axis]);
      box.hi[axis] = std::max(box.hi[axis], v.coord[axis]);
    }
  }
  return box;
}

}  // namespace

ObjectGeometry MeasureObject(const model::ObjectModel& model) {
  ObjectGeometry g;
  g.box = BoundingBox(model.vertices);
  std::unordered_set<std::uint64_t> seen;
  seen.reserve(model.corners.size());
  std::vector<bool> on_edge(model.vertices.size(), false);
  const auto add = [&](std::uint32_t a, std::uint32_t b) {
    // A corner repeated in a row makes no edge and marks nothing.
    if (a == b) return;
    // The smaller index takes the upper half, so 7 to 3 and 3 to 7 share one key.
    const std::uint64_t key = std::uint64_t{std::min(a, b)} << 32 | std::max(a, b);
    if (!seen.insert(key).second) return;
    g.edges.push_back({a, b});
    on_edge[a] = on_edge[b] = true;
  };
  for (std::size_t p = 0; p < model.PolygonCount(); ++p) {
    const auto corners = model.Polygon(p);
    if (corners.size() < 2) continue;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
      add(corners[i], corners[i + 1]);
    if (corners.size() > 2) add(corners.back(), corners.front());
  }
  for (std::uint32_t i = 0; i < on_edge.size(); ++i) {
    if (!on_edge[i]) g.lone_vertices.push_back(i);
  }
  return g;
}

Box Union(const Box& a, const Box& b) {
  Box u{};
  for (int axis = 0; axis < 3; ++axis) {
    u.lo[axis] = std::min(a.lo[axis], b.lo[axis]);
    u.hi[axis] = std::max(a.hi[axis], b.hi[axis]);
  }
  return u;
}

}  // namespace shapeview
