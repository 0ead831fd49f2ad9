#include "shapeobj/obj_writer.hpp"

#include "fields/number_format.hpp"
#include "shapeobj/axes.hpp"
#include "shapeobj/obj_faces.hpp"

namespace shapeobj {
namespace {

void AppendCount(std::string& out, std::size_t n, std::string_view one, std::string_view many) {
  toolkit::AppendNumber(out, static_cast<std::int64_t>(n), 0);
  out.append(" ").append(n == 1 ? one : many);
}

void WriteHeader(std::string& out, const model::ObjectModel& model, std::string_view source) {
  // The name comes after words of its own, so that no name can read as
  // one of the comments that name a vertex or a flavor.
  out.append("# From ");
  // A line end or another control character in the name would end the
  // comment and be read as a statement.
  for (const char c : source)
    out.push_back(static_cast<unsigned char>(c) < 0x20 || c == '\x7f' ? '?' : c);
  out.append(", an N1 3DO object: ");
  AppendCount(out, model.vertices.size(), "vertex", "vertices");
  out.append(", ");
  AppendCount(out, model.PolygonCount(), "polygon", "polygons");
  out.append("\n");
  out.append(
      "# Axes: OBJ x = x, OBJ y = z (the height), OBJ z = -y; y is up, as OBJ has it.\n"
      "# \"# V01 id\" names the vertex of the v line below it, \"# F01 id\" the flavor of\n"
      "# the face below it. Move vertices as you like, keep their number and order\n"
      "# and every face as it is, then \"shapeobj --apply\" takes the vertices back.\n");
  if (model.unresolved > 0) {
    out.append("# ");
    AppendCount(out, static_cast<std::size_t>(model.unresolved), "polygon corner names",
                "polygon corners name");
    out.append(" no vertex with coordinates: left out of the faces.\n");
  }
}

void WriteVertices(std::string& out, const model::ObjectModel& model) {
  for (const auto& v : model.vertices) {
    out.append("# ").append(v.keyword).push_back(' ');
    toolkit::AppendNumber(out, v.id, 0);
    out.append("\nv");
    for (const auto value : ToObj(v.coord)) {
      out.push_back(' ');
      toolkit::AppendNumber(out, value, 0);
    }
    out.push_back('\n');
  }
}

void WriteFace(std::string& out, const model::ObjectModel& model, std::size_t i) {
  const auto& flavor = model.polygon_flavors[i];
  const auto corners = model.Polygon(i);
  out.append("# ").append(flavor.keyword).push_back(' ');
  toolkit::AppendNumber(out, flavor.id, 0);
  if (corners.empty()) {
    out.append(": no corner has coordinates, no face\n");
    return;
  }
  out.append(corners.size() == 1 ? "\np" : corners.size() == 2 ? "\nl" : "\nf");
  for (const auto corner : corners) {
    out.push_back(' ');
    toolkit::AppendNumber(out, std::int64_t{corner} + 1, 0);
  }
  out.push_back('\n');
}

}  // namespace

std::string WriteObj(const model::ObjectModel& model, std::string_view source) {
  std::string out;
  // About 24 bytes per vertex line and its comment, 8 per corner.
  out.reserve(model.vertices.size() * 48 + model.corners.size() * 8 + model.PolygonCount() * 24 +
              512);
  WriteHeader(out, model, source);
  WriteVertices(out, model);
  for (const auto& group : GroupPolygons(model)) {
    if (group.polygons.empty()) continue;
    out.append("g ").append(group.keyword).push_back('\n');
    for (const auto i : group.polygons)
      WriteFace(out, model, i);
  }
  return out;
}

}  // namespace shapeobj
