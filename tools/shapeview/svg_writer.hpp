#pragma once
// The picture as an SVG document: the view from above (x, y) and the view
// from the side (x, z) side by side, both objects of a comparison on the
// same axes. Per view and object: the bounding box (dashed), the edges as
// one path, lone vertices as dots, and a caption with the box's figures;
// per view a scale bar labelled in the file's own units. A legend names the
// objects in their colours: one object is drawn strong; of two, the first is
// faint and wider, beneath, and the second strong, on top, so that both show
// where they coincide. A flat side view is stretched in z (see ViewFrame):
// it then has a second bar, for z, and a note under its captions.
#include <span>
#include <string>
#include <string_view>

#include "model/object_model.hpp"
#include "shapeview/object_geometry.hpp"

namespace shapeview {

struct DrawnObject {
  std::string_view name;
  const model::ObjectModel& model;
  const ObjectGeometry& geometry;
};

inline constexpr std::string_view kStrongColour = "#1a3c8c";
inline constexpr std::string_view kFaintColour = "#f0a050";

// One or two objects.
std::string WriteSvg(std::span<const DrawnObject> objects);

}  // namespace shapeview
