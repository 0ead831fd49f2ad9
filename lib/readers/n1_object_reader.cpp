#include "readers/n1_object_reader.hpp"

#include <algorithm>

#include "binary/binary_reader.hpp"
#include "formats/n1_records.hpp"
#include "formats/record_walker.hpp"
#include "readers/n1_walk.hpp"

namespace readers {
namespace n1 = formats::n1;
namespace {

// The values of one record, as RecordReader hands them on (zero longs are
// not handed on), appended to the record list.
template <typename OnRef>
struct Collector {
  std::vector<std::int32_t>& values;
  OnRef on_ref;

  SHAPEKIT_INLINE void Room(std::size_t) {}
  SHAPEKIT_INLINE void Value(const formats::FieldAt& at, std::int32_t v) {
    values.push_back(v);
    if (at.IsTailRef()) on_ref(v, at.use);
  }
  SHAPEKIT_INLINE void Values(std::span<const std::int32_t> v) {
    values.insert(values.end(), v.begin(), v.end());
  }
};

struct ModelSink {
  toolkit::BinaryReader& input;
  std::int32_t record_base;
  const N1ModelOptions& options;
  n1object::N1Object& model;

  void Header(std::span<const std::int32_t, 3> counts) {
    std::copy(counts.begin(), counts.end(), model.counts.begin());
  }
  void FileName(std::string_view name, std::int64_t offset) {
    CheckFileName(options.names, name, offset);
    std::uint8_t field[n1::kNameSize] = {};
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), n1::kNameSize), field);
    model.names.insert(model.names.end(), std::begin(field), std::end(field));
  }
  void BeginStep(N1Step) {}
  void EndStep(N1Step) {}

  template <typename OnRef>
  void Flavor(const formats::RecordKind& kind, std::int64_t offset, OnRef on_ref) {
    Read(model.flavors, kind, static_cast<std::int32_t>(offset - record_base), offset, on_ref,
         Truncation::Stops);
  }
  // A vertex or empty record; fields past the end of the file read zeros.
  void Record(const formats::RecordKind& kind, std::int32_t id) {
    Read(model.vertices, kind, id, id, NoRef{}, Truncation::ReadsZeros);
  }

  enum class Truncation { Stops, ReadsZeros };
  template <typename OnRef>
  SHAPEKIT_INLINE void Read(n1object::RecordList& list, const formats::RecordKind& kind,
                            std::int32_t id, std::int64_t offset, OnRef on_ref,
                            Truncation truncation) {
    list.Begin(kind, id);
    RecordReader<Collector<OnRef>> reader{
        input,   {list.values, on_ref},          kind.keyword, offset, options.scaler,
        nullptr, truncation == Truncation::Stops};
    formats::WalkRecord(kind, reader);
  }
};

}  // namespace

n1object::N1Object ReadN1ObjectModel(toolkit::StepEvents& steps,
                                     std::span<const std::uint8_t> object,
                                     const N1ModelOptions& options) {
  toolkit::BinaryReader input(object);
  const std::int32_t record_base = N1RecordBase(input.Size(), input.LongAt(n1::kAreaSizeAt));
  n1object::N1Object model;
  // Most of an object's longs are fields of its flavors; memory taken and
  // not used is never touched.
  model.flavors.values.reserve(object.size() / 4 + 16);
  ModelSink sink{input, record_base, options, model};
  N1Walk<ModelSink>(steps, input, record_base, sink).Run();
  return model;
}

}  // namespace readers
