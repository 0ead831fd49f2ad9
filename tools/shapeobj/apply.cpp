#include "shapeobj/apply.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "fields/number_format.hpp"
#include "model/object_model.hpp"
#include "shapeobj/axes.hpp"
#include "shapeobj/obj_faces.hpp"
#include "shapeobj/obj_reader.hpp"
#include "shapeobj/vertex_fields.hpp"
#include "stop/fatal.hpp"

namespace shapeobj {
namespace {

using shapeview::ObjectModel;

std::string Number(std::int64_t v) {
  std::string s;
  toolkit::AppendNumber(s, v, 0);
  return s;
}

std::string Name(std::string_view keyword, std::int32_t id) {
  return std::string(keyword) + " " + Number(id);
}

toolkit::Location Where(const std::string& obj_name, std::int64_t line) {
  return toolkit::Location::InText(obj_name, line);
}

// "1 2 3 4", the corners as the OBJ numbers them.
template <typename Corners>
std::string CornerList(const Corners& corners) {
  std::string s;
  for (const auto c : corners) {
    if (!s.empty()) s.push_back(' ');
    toolkit::AppendNumber(s, std::int64_t{c} + 1, 0);
  }
  return s;
}

// unshape lists each ID once; a hand-edited vertex.def that lists one twice
// has more lines than the model has vertices, and the OBJ's vertices could
// not be matched with its lines.
void CheckIdsOnce(const std::vector<VertexLine>& lines) {
  std::unordered_set<std::int32_t> seen;
  for (const auto& line : lines) {
    if (!seen.insert(line.id).second) {
      toolkit::QuickEnd("vertex.def lists the ID " + Number(line.id) +
                        " twice: its vertices cannot be matched with the OBJ's");
    }
  }
}

void CheckVertices(const ObjFile& obj, const std::string& obj_name,
                   const std::vector<VertexLine>& lines) {
  if (obj.vertices.size() != lines.size()) {
    toolkit::QuickEnd(obj_name + " has " + Number(static_cast<std::int64_t>(obj.vertices.size())) +
                      " vertices and vertex.def " +
                      Number(static_cast<std::int64_t>(lines.size())) +
                      ": vertices were added or removed, which the flavors cannot follow");
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& label = obj.vertices[i].label;
    if (label.keyword.empty()) continue;
    if (label.keyword != lines[i].keyword || label.id != lines[i].id) {
      toolkit::QuickEnd("The vertex " + Name(label.keyword, label.id) +
                            " stands where vertex.def has " + Name(lines[i].keyword, lines[i].id) +
                            ": the vertices were reordered",
                        Where(obj_name, obj.vertices[i].line));
    }
  }
}

bool Matches(const ObjFace& face, const ObjectModel& model, std::size_t polygon) {
  const auto corners = model.Polygon(polygon);
  const auto& flavor = model.polygon_flavors[polygon];
  if (!face.label.keyword.empty() &&
      (face.label.keyword != flavor.keyword || face.label.id != flavor.id)) {
    return false;
  }
  return std::equal(face.corners.begin(), face.corners.end(), corners.begin(), corners.end());
}

// The first face that differs from its polygon, said by the polygon's
// flavor and the face's line.
void CheckFaces(const ObjFile& obj, const std::string& obj_name, const ObjectModel& model) {
  const auto polygons = FacePolygons(model);
  const auto& faces = obj.faces;
  const auto flavor = [&](std::size_t k) {
    const auto& f = model.polygon_flavors[polygons[k]];
    return Name(f.keyword, f.id);
  };
  std::size_t k = 0;
  while (k < faces.size() && k < polygons.size() && Matches(faces[k], model, polygons[k]))
    ++k;
  if (k == faces.size() && k == polygons.size()) return;
  const std::string tail = ", which the flavors cannot follow";
  if (k == polygons.size()) {
    toolkit::QuickEnd("A face was added after the last polygon" + tail,
                      Where(obj_name, faces[k].line));
  }
  if (k == faces.size()) {
    toolkit::QuickEnd("The face of " + flavor(k) + " was removed: " + obj_name + " ends before it" +
                      tail);
  }
  const auto& face = faces[k];
  if (k + 1 < polygons.size() && Matches(face, model, polygons[k + 1])) {
    toolkit::QuickEnd("The face of " + flavor(k) + " was removed" + tail,
                      Where(obj_name, face.line));
  }
  if (k + 1 < faces.size() && Matches(faces[k + 1], model, polygons[k])) {
    toolkit::QuickEnd("A face was added before the face of " + flavor(k) + tail,
                      Where(obj_name, face.line));
  }
  if (!face.label.keyword.empty() && Name(face.label.keyword, face.label.id) != flavor(k)) {
    toolkit::QuickEnd("The face of " + Name(face.label.keyword, face.label.id) +
                          " stands where flavor.def has " + flavor(k) + tail,
                      Where(obj_name, face.line));
  }
  toolkit::QuickEnd("The face of " + flavor(k) + " was changed: its corners are " +
                        CornerList(face.corners) + ", the polygon's " +
                        CornerList(model.Polygon(polygons[k])) + tail,
                    Where(obj_name, face.line));
}

std::int32_t Rounded(double value, char axis, const ObjVertex& v, const VertexLine& line,
                     const std::string& obj_name) {
  const double r = std::round(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
    std::string shown(64, '\0');
    shown.resize(static_cast<std::size_t>(std::snprintf(shown.data(), shown.size(), "%.0f", r)));
    toolkit::QuickEnd("The vertex " + Name(line.keyword, line.id) + " gets " + axis + " = " +
                          shown + ", which does not fit 32 bits",
                      Where(obj_name, v.line));
  }
  return static_cast<std::int32_t>(r);
}

}  // namespace

Applied ApplyObj(std::string_view obj_text, const std::string& obj_name, std::string flavor_text,
                 const std::string& vertex_text) {
  const auto lines = FindVertexLines(vertex_text);
  CheckIdsOnce(lines);
  const ObjectModel model = shapeview::ParseN1Definitions(std::move(flavor_text), vertex_text);
  const ObjFile obj = ReadObj(obj_text, obj_name);
  CheckVertices(obj, obj_name, lines);
  CheckFaces(obj, obj_name, model);

  Applied applied;
  applied.vertices = lines.size();
  std::vector<std::array<std::int32_t, 3>> coords(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto back = FromObj(obj.vertices[i].coord);
    bool moved = false;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      coords[i][axis] = Rounded(back[axis], "xyz"[axis], obj.vertices[i], lines[i], obj_name);
      moved = moved || coords[i][axis] != lines[i].coord[axis].value;
    }
    if (moved) ++applied.moved;
  }
  applied.vertex_text = RewriteCoordinates(vertex_text, lines, coords);
  return applied;
}

}  // namespace shapeobj
