#pragma once
// The drawing of one object in three dimensions: its bounding box, the
// edges of its polygons (each once), and the vertices that no edge reaches.
#include <cstdint>
#include <vector>

#include "model/object_model.hpp"

namespace shapeview {

// The smallest box around the vertices, per axis (0 x, 1 y, 2 z).
struct Box {
  std::int32_t lo[3];
  std::int32_t hi[3];
  // hi - lo, which needs 33 bits.
  std::int64_t Extent(int axis) const { return std::int64_t{hi[axis]} - lo[axis]; }
};

// An edge between two vertices (indices into the model's vertices).
struct Edge {
  std::uint32_t a;
  std::uint32_t b;
};

struct ObjectGeometry {
  Box box;
  // Every edge of every polygon once, whichever way and however often the
  // polygons walk it, in the order it is first walked. A polygon of three or
  // more corners is closed; two corners make one edge; one corner none.
  std::vector<Edge> edges;
  // Vertices that no edge ends at (drawn as dots).
  std::vector<std::uint32_t> lone_vertices;
};

// The model must hold at least one vertex.
ObjectGeometry MeasureObject(const model::ObjectModel& model);

// The box around both boxes.
Box Union(const Box& a, const Box& b);

}  // namespace shapeview
