#include "model/object_model.hpp"

#include <unordered_map>

#include "binary/binary_reader.hpp"
#include "console/steps.hpp"
#include "formats/n1_records.hpp"
#include "formats/record_walker.hpp"
#include "readers/n1_walk.hpp"
#include "readers/record_printer.hpp"

namespace shapeview {
namespace {

namespace n1 = formats::n1;

// The model as a sink of the N1 walk: the corners of every F01 and F02 list
// are kept as IDs, the coordinates of every vertex record as its sizes and
// height, and the corners are resolved once all vertices are known.
struct ModelSink {
  toolkit::BinaryReader& input;
  std::int32_t basepos;
  ObjectModel& model;
  std::vector<std::int32_t> corner_ids{};
  std::unordered_map<std::int32_t, std::uint32_t> index{};

  // A flavor's values: the polygon's corners (references 0 and -1 name
  // nothing) and what the walk registers.
  template <typename OnRef>
  struct FlavorValues {
    ModelSink& sink;
    OnRef on_ref;
    void Room(std::size_t) {}
    void Value(const formats::FieldAt& at, std::int32_t v) {
      if (at.part != formats::Part::Tail || at.field.role != formats::Field::Ref) return;
      on_ref(v, at.use);
      if ((at.use == formats::VertexUse::V01 || at.use == formats::VertexUse::V02) && v != 0 &&
          v != -1) {
        sink.corner_ids.push_back(v);
      }
    }
  };
  // A vertex's coordinates: the fields its description scales.
  struct Coordinates {
    Vertex& vertex;
    int axis = 0;
    void Room(std::size_t) {}
    void Value(const formats::FieldAt& at, std::int32_t v) {
      if (at.field.scale != formats::Scale::Kept && axis < 3) vertex.coord[axis++] = v;
    }
  };

  void Header(std::span<const std::int32_t, 3>) {}
  // Needed-file names are not drawn: any name will do.
  void FileName(std::string_view, std::int64_t) {}
  void BeginStep(unshape::N1Step) {}
  void EndStep(unshape::N1Step) {}

  template <typename OnRef>
  void Flavor(const formats::RecordKind& kind, std::int64_t offset, OnRef on_ref) {
    ++model.records[CountPlace(kind)].count;
    FlavorValues<OnRef> out{*this, on_ref};
    unshape::RecordReader<FlavorValues<OnRef>> reader{input, out, kind.keyword, offset};
    formats::WalkRecord(kind, reader);
    if (IsPolygon(kind)) {
      model.polygon_ends.push_back(static_cast<std::uint32_t>(corner_ids.size()));
      model.polygon_flavors.push_back({static_cast<std::int32_t>(offset - basepos), kind.keyword});
    }
  }

  void Record(const formats::RecordKind& kind, std::int32_t id) {
    ++model.records[CountPlace(kind)].count;
    if (&kind == &n1::kF00) return;
    Vertex v{id, {0, 0, 0}, kind.keyword};
    Coordinates out{v};
    unshape::RecordReader<Coordinates> reader{input,   out,     kind.keyword, id,
                                              nullptr, nullptr, false};
    formats::WalkRecord(kind, reader);
    index.emplace(id, static_cast<std::uint32_t>(model.vertices.size()));
    model.vertices.push_back(v);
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
  ObjectModel model = EmptyN1Model();
  toolkit::BinaryReader input(bytes);
  const std::int32_t basepos =
      unshape::N1RecordBase(input.Size(), input.LongAt(formats::n1::kAreaSizeAt));
  ModelSink sink{input, basepos, model};
  // The walk's steps are not shown; only a stop is.
  toolkit::NoSteps steps;
  unshape::N1Walk<ModelSink>(steps, input, basepos, sink).Run();
  sink.ResolveCorners();
  return model;
}

}  // namespace shapeview
