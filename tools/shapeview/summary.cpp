/*
 * Formats the summary as one string: a block for each object, then, for exactly two objects, a
 * line comparing their extents. Nothing is measured here; the numbers come from the model and from
 * the geometry that goes with it. The order of the objects matters, because the first is the
 * divisor of each ratio.
 */
#include "shapeview/summary.hpp"

#include <charconv>

#include "fields/number_format.hpp"

namespace shapeview {
namespace {

constexpr char kAxisName[] = {'x', 'y', 'z'};

void AppendInt(std::string& out, std::int64_t v) {
  toolkit::AppendNumber(out, v, 0);
}

void AppendObject(std::string& out, const DrawnObject& o) {
  out.append(o.name);
  out.append(": N1 object\n  records:");
  // Kinds with a count of zero are skipped, so the separator depends on whether something was
  // written before, not on the position in records.
  bool first = true;
  for (const auto& r : o.model.records) {
    if (r.count == 0) continue;
    out.append(first ? " " : ", ");
    first = false;
    out.append(r.keyword);
    out.push_back(' ');
    AppendInt(out, r.count);
  }
  out.append("\n  polygons: ");
  AppendInt(out, static_cast<std::int64_t>(o.model.PolygonCount()));
  // Shared edges count once: two triangles with a common side give 5 edges, not 6.
  out.append(", edges: ");
  AppendInt(out, static_cast<std::int64_t>(o.geometry.edges.size()));
  out.append(", vertices: ");
  AppendInt(out, static_cast<std::int64_t>(o.model.vertices.size()));
  out.append(", on no edge: ");
  AppendInt(out, static_cast<std::int64_t>(o.geometry.lone_vertices.size()));
  out.push_back('\n');
  if (o.model.unresolved > 0) {
    out.append("  polygon corners without coordinates (left out): ");
    AppendInt(out, o.model.unresolved);
    out.push_back('\n');
  }
  out.append("  box:");
  for (int axis = 0; axis < 3; ++axis) {
    out.append(axis == 0 ? " " : ", ");
    out.push_back(kAxisName[axis]);
    out.push_back(' ');
    AppendInt(out, o.geometry.box.lo[axis]);
    out.append(" .. ");
    AppendInt(out, o.geometry.box.hi[axis]);
    out.append(" (");
    // The extent follows in brackets, as in "x -10 .. 30 (40)".
    AppendInt(out, o.geometry.box.Extent(axis));
    out.push_back(')');
  }
  out.push_back('\n');
}

// second / first with three decimals; "-" where the first has no extent.
void AppendRatio(std::string& out, std::int64_t first, std::int64_t second) {
  // An object flat in this axis has extent 0, and the division would give infinity or
  // not-a-number.
  if (first == 0) {
    out.push_back('-');
    return;
  }
  // An extent is at most 4294967295 and first is at least 1 here, so the longest text,
  // 4294967295.000, has 14 characters and to_chars has room for it.
  char buffer[64];
  const double ratio = static_cast<double>(second) / static_cast<double>(first);
  // Extents of 200 and then 250 give 1.250. to_chars ignores the locale, so the decimal sign stays
  // a point.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, ratio, std::chars_format::fixed, 3);
  out.append(buffer, r.ptr);
}

}  // namespace

std::string WriteSummary(std::span<const DrawnObject> objects) {
  std::string out;
  for (const auto& o : objects)
    AppendObject(out, o);
  if (objects.size() == 2) {
    out.append("extent ratio ");
    out.append(objects[1].name);
    out.append(" / ");
    out.append(objects[0].name);
    out.push_back(':');
    for (int axis = 0; axis < 3; ++axis) {
      out.append(axis == 0 ? " " : ", ");
      out.push_back(kAxisName[axis]);
      out.push_back(' ');
      AppendRatio(out, objects[0].geometry.box.Extent(axis), objects[1].geometry.box.Extent(axis));
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace shapeview
