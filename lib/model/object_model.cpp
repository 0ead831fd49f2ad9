#include "model/object_model.hpp"

#include <unordered_map>

#include "console/steps.hpp"
#include "formats/definition_grammar.hpp"
#include "formats/n1_records.hpp"
#include "n1object/n1_object.hpp"
#include "readers/n1_object_reader.hpp"

namespace model {
namespace {

namespace n1 = formats::n1;

// The picture's part of the N1 object model: the corners of every F01 and
// F02 list as IDs, the coordinates of every vertex record (the fields its
// description scales: x, y and z), and the number of records of each kind;
// the corners are resolved once all vertices are known.
struct PictureOf {
  ObjectModel& model;
  std::vector<std::int32_t> corner_ids{};
  std::unordered_map<std::int32_t, std::uint32_t> index{};

  void Flavors(const n1object::RecordList& flavors) {
    for (std::size_t i = 0; i < flavors.size(); ++i) {
      const formats::RecordKind& kind = *flavors.records[i].kind;
      ++model.records[CountPlace(kind)].count;
      if (!IsPolygon(kind)) continue;
      // The list after the fixed part: references 0 and -1 name nothing.
      for (const std::int32_t ref : flavors.Fields(i).subspan(kind.fixed.size())) {
        if (ref != 0 && ref != -1) corner_ids.push_back(ref);
      }
      model.polygon_ends.push_back(static_cast<std::uint32_t>(corner_ids.size()));
      model.polygon_flavors.push_back({flavors.records[i].id, kind.keyword});
    }
  }

  void Vertices(const n1object::RecordList& vertices) {
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      const n1object::Record& record = vertices.records[i];
      ++model.records[CountPlace(*record.kind)].count;
      if (record.kind == &n1::kF00) continue;
      Vertex v{record.id, {0, 0, 0}, record.kind->keyword};
      const auto fields = vertices.Fields(i);
      // The grammar names the coordinates by their place among the
      // record's fixed fields; the model keeps the fields without zero longs.
      std::size_t field = 0;
      std::size_t axis = 0;
      for (std::size_t i = 0; i < record.kind->fixed.size(); ++i) {
        if (record.kind->fixed[i].role == formats::Field::Zero) continue;
        if (axis < 3 && i == formats::grammar::kVertexCoordinates[axis]) {
          v.coord[axis++] = fields[field];
        }
        ++field;
      }
      index.emplace(record.id, static_cast<std::uint32_t>(model.vertices.size()));
      model.vertices.push_back(v);
    }
  }

  // Every corner as the index of its vertex; one that names no vertex
  // record is left out of its polygon.
  void ResolveCorners() {
    std::vector<std::uint32_t> ends;
    ends.reserve(model.polygon_ends.size());
    std::size_t polygon = 0;
    for (std::size_t i = 0; i <= corner_ids.size(); ++i) {
      while (polygon < model.polygon_ends.size() && model.polygon_ends[polygon] == i) {
        ends.push_back(static_cast<std::uint32_t>(model.corners.size()));
        ++polygon;
      }
      if (i == corner_ids.size()) break;
      const auto found = index.find(corner_ids[i]);
      if (found == index.end()) {
        ++model.unresolved;
      } else {
        model.corners.push_back(found->second);
      }
    }
    model.polygon_ends = std::move(ends);
  }
};

}  // namespace

std::int64_t ObjectModel::Count(std::string_view keyword) const {
  for (const auto& r : records) {
    if (r.keyword == keyword) return r.count;
  }
  return 0;
}

ObjectModel EmptyN1Model() {
  ObjectModel model;
  model.records = {{n1::kV01.keyword}, {n1::kV02.keyword}, {n1::kF00.keyword}};
  for (const auto& kind : n1::kVariant.kinds)
    model.records.push_back({kind.keyword});
  return model;
}

std::size_t CountPlace(const formats::RecordKind& kind) {
  if (&kind == &n1::kV01) return 0;
  if (&kind == &n1::kV02) return 1;
  if (&kind == &n1::kF00) return 2;
  return 3 + static_cast<std::size_t>(&kind - n1::kVariant.kinds.data());
}

bool IsPolygon(const formats::RecordKind& kind) {
  const auto use = kind.tail.vertex_use;
  return use == formats::VertexUse::V01 || use == formats::VertexUse::V02;
}

ObjectModel ReadN1Model(std::span<const std::uint8_t> bytes) {
  // The walk's steps are not shown; only a stop is. Needed-file names are
  // not drawn: any name will do.
  toolkit::NoSteps steps;
  const n1object::N1Object object =
      readers::ReadN1ObjectModel(steps, bytes, {nullptr, readers::FileNames::AsTheyAre});
  ObjectModel model = EmptyN1Model();
  PictureOf picture{model};
  picture.Flavors(object.flavors);
  picture.Vertices(object.vertices);
  picture.ResolveCorners();
  return model;
}

}  // namespace model
