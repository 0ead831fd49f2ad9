// shapeview's measures of the object model: edges shared by polygons once,
// lone vertices, the box.
#include <gtest/gtest.h>

#include "model/object_loader.hpp"
#include "shapeview/object_geometry.hpp"
#include "support/n1_builder.hpp"

namespace {

using model::LoadObject;
using testing_support::N1Builder;

TEST(ShapeviewModel, EdgesSharedByPolygonsOnceAndLoneVertices) {
  // Two squares side by side share the edge b-e; a one-corner polygon is a
  // lone vertex.
  N1Builder o;
  o.Zero();
  const auto a = o.V01(0, 0, 0), b = o.V01(10, 0, 0), e = o.V01(10, 10, 0), f = o.V01(0, 10, 0);
  const auto g = o.V01(20, 0, 0), h = o.V01(20, 10, 0), lone = o.V01(5, 5, 5);
  o.Flavor(1, {0, 3, a, b, e, f});
  o.Flavor(1, {0, 3, e, b, g, h});
  o.Flavor(1, {0, 0, lone});
  const auto m = LoadObject(o.Build(), "t.3do");
  const auto g3 = shapeview::MeasureObject(m);
  EXPECT_EQ(g3.edges.size(), 7u);
  ASSERT_EQ(g3.lone_vertices.size(), 1u);
  EXPECT_EQ(m.vertices[g3.lone_vertices[0]].id, lone);
  EXPECT_EQ(g3.box.lo[0], 0);
  EXPECT_EQ(g3.box.hi[0], 20);
  EXPECT_EQ(g3.box.hi[2], 5);
}

}  // namespace
