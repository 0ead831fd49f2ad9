/*
 * Takes the coordinates of an edited OBJ file back into the text of vertex.def, after proving that
 * the OBJ still has the object's vertices and faces. The constructor reads the definition texts
 * into lines_ and model_; Read then passes pieces to the reader, which calls Check back with one
 * vertex or face at a time. Those callbacks only count and note what differs. Finish flushes the
 * reader, lets Check report the mismatch that ranks first, and only then compares and rewrites the
 * coordinates. Read must therefore have been given the whole text before Finish is called.
 */
#include "shapeobj/apply.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <unordered_set>

#include "fields/number_format.hpp"
#include "files/made_folder.hpp"
#include "model/object_model.hpp"
#include "shapeobj/axes.hpp"
#include "shapeobj/obj_faces.hpp"
#include "shapeobj/obj_reader.hpp"
#include "shapeobj/vertex_fields.hpp"
#include "stop/fatal.hpp"

namespace shapeobj {
namespace {

using model::ObjectModel;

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
    // Corners are held from 0 and OBJ counts from 1, so 0, 1, 2 is shown as "1 2 3". Widening
    // before the addition keeps the largest index from wrapping.
    toolkit::AppendNumber(s, std::int64_t{c} + 1, 0);
  }
  return s;
}

// The V01 and V02 lines of vertex.def, each ID once: unshape lists each ID
// once; a hand-edited vertex.def that lists one twice has more lines than
// the model has vertices, and the OBJ's vertices could not be matched with
// its lines.
std::vector<VertexLine> LinesOfIdsOnce(const std::string& vertex_text,
                                       const std::string& vertex_name) {
  auto lines = FindVertexLines(vertex_text, vertex_name);
  std::unordered_set<std::int32_t> seen;
  for (const auto& line : lines) {
    // The ID alone is the key, so V01 4 and V02 4 also count as one ID listed twice.
    if (!seen.insert(line.id).second) {
      toolkit::StopRun(vertex_name + " lists the ID " + Number(line.id) +
                       " twice: its vertices cannot be matched with the OBJ's");
    }
  }
  return lines;
}

// A face without a label is judged by its corners alone. The corners must agree in number, order
// and starting point: 2 3 1 does not match 1 2 3. `polygon` must be an index of the model's
// polygons.
bool Matches(const ObjFace& face, const ObjectModel& model, std::size_t polygon) {
  const auto corners = model.Polygon(polygon);
  const auto& flavor = model.polygon_flavors[polygon];
  if (!face.label.keyword.empty() &&
      (face.label.keyword != flavor.keyword || face.label.id != flavor.id)) {
    return false;
  }
  return std::equal(face.corners.begin(), face.corners.end(), corners.begin(), corners.end());
}

// A face kept beyond its statement.
struct KeptFace {
  // Copied, because the span of an ObjFace points into the reader's buffer, which the next face
  // overwrites.
  std::vector<std::uint32_t> corners;
  std::int64_t line = 0;
  ObjLabel label;

  explicit KeptFace(const ObjFace& face)
      : corners(face.corners.begin(), face.corners.end()), line(face.line), label(face.label) {}
  // The span points into this object, so the view must not outlive it.
  ObjFace View() const { return {corners, line, label}; }
};

// A coordinate that does not fit 32 bits once rounded.
struct OutOfRange {
  std::size_t vertex;
  char axis;
  // Still a double, since it is too large for the integer type of the coordinates.
  double rounded;
  std::int64_t line;
};

}  // namespace

// Refers to the names, lines and model that its ObjApply owns, and so must not outlive them.
class ObjApply::Check : public ObjStatements {
 public:
  Check(const std::string& obj_name, const std::string& vertex_name, const std::string& flavor_name,
        const std::vector<VertexLine>& lines, const ObjectModel& model)
      : obj_name_(obj_name),
        vertex_name_(vertex_name),
        flavor_name_(flavor_name),
        lines_(lines),
        model_(model),
        polygons_(FacePolygons(model)) {
    coords_.reserve(lines.size());
  }

  void Vertex(const ObjVertex& v) override {
    // Counted even when the vertex is not kept, so that Stops can report the true number.
    const std::size_t i = vertices_++;
    // Beyond vertex.def's lines the counts differ, which is the stop.
    if (i >= lines_.size()) return;
    const auto& line = lines_[i];
    // Only the first disagreeing label is noted. A vertex without a label passes, as editors may
    // drop comments; its place in the order then decides which line it belongs to.
    if (!v.label.keyword.empty() && !reordered_ &&
        (v.label.keyword != line.keyword || v.label.id != line.id)) {
      reordered_.emplace(i, v.label, v.line);
    }
    // The OBJ point (1, 2, -3) comes back as x = 1, y = 3, z = 2.
    const auto back = FromObj(v.coord);
    std::array<std::int32_t, 3> coord{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const double r = std::round(back[axis]);
      // Tested after rounding and before the cast, which is undefined for a value outside the
      // type: 2147483647.4 rounds to 2147483647 and passes, 2147483647.5 rounds up and is refused.
      // A refused axis stays 0 here, but Stops ends the run before the coordinates are used.
      if (r >= -2147483648.0 && r <= 2147483647.0) {
        coord[axis] = static_cast<std::int32_t>(r);
      } else if (!out_of_range_) {
        out_of_range_ = OutOfRange{i, "xyz"[axis], r, v.line};
      }
    }
    coords_.push_back(coord);
  }

  void Face(const ObjFace& face) override {
    const std::size_t k = faces_++;
    // As long as nothing has differed, face k belongs to polygons_[k]. The first that fails, or
    // has no polygon left, fixes the matched count at k; the one after it is kept for CheckFaces,
    // and later faces are only counted.
    if (!first_differing_) {
      if (k < polygons_.size() && Matches(face, model_, polygons_[k])) return;
      faces_matched_ = k;
      first_differing_.emplace(face);
    } else if (k == faces_matched_ + 1) {
      after_it_.emplace(face);
    }
  }

  // The stops in the order of a check of the whole file: the vertices, the
  // faces, then the coordinates.
  void Stops() const {
    // Must come first: with equal counts, coords_ has exactly one entry per line, which Finish
    // relies on.
    if (vertices_ != lines_.size()) {
      toolkit::StopRun(obj_name_ + " has " + Number(static_cast<std::int64_t>(vertices_)) +
                       " vertices and " + vertex_name_ + " " +
                       Number(static_cast<std::int64_t>(lines_.size())) +
                       ": vertices were added or removed, which the flavors cannot follow");
    }
    if (reordered_) {
      const auto& [i, label, line] = *reordered_;
      toolkit::StopRun("The vertex " + Name(label.keyword, label.id) + " stands where " +
                           vertex_name_ + " has " + Name(lines_[i].keyword, lines_[i].id) +
                           ": the vertices were reordered",
                       Where(obj_name_, line));
    }
    CheckFaces();
    if (out_of_range_) {
      const auto& o = *out_of_range_;
      std::string shown(64, '\0');
      shown.resize(
          static_cast<std::size_t>(std::snprintf(shown.data(), shown.size(), "%.0f", o.rounded)));
      toolkit::StopRun("The vertex " + Name(lines_[o.vertex].keyword, lines_[o.vertex].id) +
                           " gets " + o.axis + " = " + shown + ", which does not fit 32 bits",
                       Where(obj_name_, o.line));
    }
  }

  const std::vector<std::array<std::int32_t, 3>>& coords() const { return coords_; }

 private:
  // The faces from the start that match their polygons.
  std::size_t matched() const { return first_differing_ ? faces_matched_ : faces_; }

  // The first face that differs from its polygon, said by the polygon's
  // flavor and the face's line.
  void CheckFaces() const {
    const std::size_t k = matched();
    // Every face read matched and no polygon is left over.
    if (k == faces_ && k == polygons_.size()) return;
    const auto flavor = [&](std::size_t at) {
      const auto& f = model_.polygon_flavors[polygons_[at]];
      return Name(f.keyword, f.id);
    };
    const std::string tail = ", which the flavors cannot follow";
    // All polygons are matched, yet more faces were read, so first_differing_ is set.
    if (k == polygons_.size()) {
      toolkit::StopRun("A face was added after the last polygon" + tail,
                       Where(obj_name_, first_differing_->line));
    }
    // The faces ran out first; k is still a valid place in polygons_, which flavor(k) needs.
    if (k == faces_) {
      toolkit::StopRun("The face of " + flavor(k) + " was removed: " + obj_name_ +
                       " ends before it" + tail);
    }
    const ObjFace face = first_differing_->View();
    // Looks one polygon ahead. With polygons A B C and faces A C, k is 1 and the face C matches
    // polygon 2, so B was removed.
    if (k + 1 < polygons_.size() && Matches(face, model_, polygons_[k + 1])) {
      toolkit::StopRun("The face of " + flavor(k) + " was removed" + tail,
                       Where(obj_name_, face.line));
    }
    // Looks one face ahead. With polygons A B C and faces A X B C, k is 1 and the face after X
    // matches B, so X was added.
    if (after_it_ && Matches(after_it_->View(), model_, polygons_[k])) {
      toolkit::StopRun("A face was added before the face of " + flavor(k) + tail,
                       Where(obj_name_, face.line));
    }
    if (!face.label.keyword.empty() && Name(face.label.keyword, face.label.id) != flavor(k)) {
      toolkit::StopRun("The face of " + Name(face.label.keyword, face.label.id) + " stands where " +
                           flavor_name_ + " has " + flavor(k) + tail,
                       Where(obj_name_, face.line));
    }
    // Here the label is absent or agrees with the flavor, so the corners are what made Matches
    // fail.
    toolkit::StopRun("The face of " + flavor(k) + " was changed: its corners are " +
                         CornerList(face.corners) + ", the polygon's " +
                         CornerList(model_.Polygon(polygons_[k])) + tail,
                     Where(obj_name_, face.line));
  }

  const std::string& obj_name_;
  const std::string& vertex_name_;
  const std::string& flavor_name_;
  const std::vector<VertexLine>& lines_;
  const ObjectModel& model_;
  const std::vector<std::size_t> polygons_;
  std::size_t vertices_ = 0;
  std::vector<std::array<std::int32_t, 3>> coords_;  // rounded, one per line of vertex.def
  std::optional<std::tuple<std::size_t, ObjLabel, std::int64_t>> reordered_;
  std::optional<OutOfRange> out_of_range_;
  std::size_t faces_ = 0;
  // Set together with first_differing_ and meaningful only then; until that point matched() uses
  // faces_.
  std::size_t faces_matched_ = 0;
  std::optional<KeptFace> first_differing_;
  std::optional<KeptFace> after_it_;
};

// Members are initialized in the order of their declaration, and that order matters: lines_ and
// model_ are read from vertex_text_, check_ refers to both, and reader_ refers to check_.
ObjApply::ObjApply(const std::string& obj_name, std::string flavor_text, std::string vertex_text,
                   const std::string& folder)
    : obj_name_(obj_name),
      vertex_name_(toolkit::InFolder(folder, "vertex.def")),
      flavor_name_(toolkit::InFolder(folder, "flavor.def")),
      vertex_text_(std::move(vertex_text)),
      lines_(LinesOfIdsOnce(vertex_text_, vertex_name_)),
      model_(model::ParseN1Definitions(std::move(flavor_text), vertex_text_, folder)),
      check_(std::make_unique<Check>(obj_name_, vertex_name_, flavor_name_, lines_, model_)),
      reader_(obj_name_, *check_) {}

// Defined here because the unique_ptr can delete a Check only where that class is complete.
ObjApply::~ObjApply() = default;

void ObjApply::Read(std::string_view piece) {
  reader_.Read(piece);
}

Applied ObjApply::Finish() {
  // Before Stops, since a last line without a line break reaches the check only now.
  reader_.End();
  check_->Stops();
  Applied applied;
  applied.vertices = lines_.size();
  const auto& coords = check_->coords();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // A vertex counts once, however many of its axes changed.
    bool moved = false;
    for (std::size_t axis = 0; axis < 3; ++axis)
      moved = moved || coords[i][axis] != lines_[i].coord[axis].value;
    if (moved) ++applied.moved;
  }
  applied.vertex_text = RewriteCoordinates(vertex_text_, lines_, coords);
  return applied;
}

}  // namespace shapeobj
