#pragma once
// The summary on standard output: per object its record counts by kind,
// what was drawn and its bounding box; for two objects the ratio of their
// extents (second over first) in x, y and z.
#include <span>
#include <string>

#include "shapeview/svg_writer.hpp"

namespace shapeview {

std::string WriteSummary(std::span<const DrawnObject> objects);

}  // namespace shapeview
