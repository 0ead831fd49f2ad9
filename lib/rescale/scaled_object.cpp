#include "rescale/scaled_object.hpp"

#include <algorithm>
#include <atomic>
#include <limits>

#include "binary/binary_reader.hpp"
#include "formats/n1_records.hpp"
#include "formats/record_walker.hpp"
#include "readers/n1_header_check.hpp"
#include "readers/n1_walk.hpp"
#include "readers/record_printer.hpp"
#include "scaling/scaling.hpp"
#include "stop/fatal.hpp"
#include "writers/n1_writer.hpp"

namespace trackfit {
namespace n1 = formats::n1;
namespace {

constexpr std::int32_t kFlav11 = n1::kCodeBase + 11;

std::atomic<std::int64_t> round_trips_for_stops{0};

// --- Reading: the walk's records into the model.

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

// The sink of the N1 walk. It reads each record as unshape's TextSink does
// (the same reader, the same scaler, the same checks), so it stops where
// the round trip's reading half stops.
struct ModelSink {
  toolkit::BinaryReader& input;
  std::int32_t basepos;
  const unshape::FieldScaler& scaler;
  ScaledObject& model;

  void Header(std::span<const std::int32_t, 3> counts) {
    std::copy(counts.begin(), counts.end(), model.counts.begin());
  }
  // A name must read back from the text as the word it is, an empty one
  // too, as in the round trip's reading half.
  void FileName(std::string_view name, std::int64_t offset) {
    unshape::CheckFileName(unshape::FileNames::MustReadBackWhole, name, offset);
    std::uint8_t field[n1::kNameSize] = {};
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), n1::kNameSize), field);
    model.names.insert(model.names.end(), std::begin(field), std::end(field));
  }
  void BeginStep(unshape::N1Step) {}
  void EndStep(unshape::N1Step) {}

  template <typename OnRef>
  void Flavor(const formats::RecordKind& kind, std::int64_t offset, OnRef on_ref) {
    Read(model.flavors, kind, static_cast<std::int32_t>(offset - basepos), offset, on_ref, true);
  }
  // A vertex or empty record; fields past the end of the file read zeros.
  void Record(const formats::RecordKind& kind, std::int32_t id) {
    Read(model.vertices, kind, id, id, unshape::NoRef{}, false);
  }

  template <typename OnRef>
  SHAPEKIT_INLINE void Read(RecordList& list, const formats::RecordKind& kind, std::int32_t id,
                            std::int64_t offset, OnRef on_ref, bool checked) {
    list.records.push_back({&kind, id, static_cast<std::uint32_t>(list.values.size())});
    unshape::RecordReader<Collector<OnRef>> reader{
        input, {list.values, on_ref}, kind.keyword, offset, &scaler, nullptr, checked};
    formats::WalkRecord(kind, reader);
  }
};

// --- Writing: the model into the new object.

class Builder;

// The visitor of formats::WalkRecord that writes one record's fields from
// the model, as reshape::RecordWriter writes them from the text.
struct ModelFields {
  Builder& builder;
  const std::int32_t* next;
  const std::int32_t* end;

  SHAPEKIT_INLINE void Need(std::int64_t, std::int64_t) {}
  SHAPEKIT_INLINE void Room(std::size_t) {}
  SHAPEKIT_INLINE std::int32_t Take();
  SHAPEKIT_INLINE std::int32_t Field(const formats::FieldAt& at);
  SHAPEKIT_INLINE void Values(std::span<const formats::FieldSpec>, std::span<std::int32_t> values);
  [[noreturn]] void Invalid(const formats::RecordKind&, std::span<const std::int32_t>);
  // N1 F13: the chain goes on while the record has fields (its length was
  // checked before: see Builder::WriteFlavors).
  bool ChainGoesOn(const formats::FieldAt&) const { return next != end; }

  // The source of a lengthened F11 list (LengthenedList).
  std::int32_t Count() { return Take(); }
  std::int32_t Entry();
  [[noreturn]] void TooLong(std::string message);
};

class Builder {
 public:
  Builder(toolkit::StepEvents& steps, const ScaledObject& model, const BuildInput& input,
          reshape::IdTable& table, toolkit::BinaryWriter& out)
      : steps_(steps),
        model_(model),
        input_(input),
        table_(table),
        out_(out),
        k_(ExpansionFactor(input.factors.shrink)) {}

  void Run() {
    Step(reshape::N1BuildStep::Header, [&] { WriteHeader(); });
    Step(reshape::N1BuildStep::Vertices, [&] { WriteVertices(); });
    Step(reshape::N1BuildStep::Flavors, [&] { WriteFlavors(); });
    Step(reshape::N1BuildStep::HeaderUpdate, [&] { UpdateHeader(); });
  }

  toolkit::BinaryWriter& out() { return out_; }

  // The new offset of a reference: 0 and -1 as they are, anything else must
  // name a record registered before.
  std::int32_t NewOffset(std::int32_t ref) const {
    if (ref == 0 || ref == -1) return ref;
    const auto offset = table_.Find(ref);
    if (!offset) [[unlikely]]
      StopAsRoundTrip();
    return *offset;
  }

  // The writing half would stop here: the round trip on the same object
  // gives the stop, with its message and its line of the text. That it does
  // not stop is a fault of this builder.
  [[noreturn]] void StopAsRoundTrip() const {
    ++round_trips_for_stops;
    toolkit::NoSteps quiet;
    auto texts = Process3doFile(quiet, input_.object, input_.name, input_.factors);
    auto table = reshape::IdTable::InMemory();
    Build3doFile(quiet, std::move(texts), input_.name, table, input_.marked, input_.factors.shrink);
    toolkit::QuickEnd("Internal error: " + input_.name +
                      " was refused, but its definition text builds");
  }

 private:
  template <typename Body>
  void Step(reshape::N1BuildStep step, Body body) {
    steps_.Begin(static_cast<int>(step));
    body();
    steps_.Done();
  }

  // The header's fields (the counts, placeholders for the others) and the
  // names. A sum of counts below zero, or one whose names reach 2 GiB,
  // places no record.
  void WriteHeader() {
    std::int64_t sum = 0;
    std::size_t next_count = 0;
    for (const formats::FieldSpec& field : n1::kHeader) {
      if (field.role != formats::Field::Count) {
        out_.WriteLong(0);
        continue;
      }
      const std::int32_t count = model_.counts[next_count++];
      out_.WriteLong(count);
      sum += count;
    }
    const std::int64_t header = n1::kHeaderFixedSize + std::int64_t{n1::kNameSize} * sum;
    if (sum < 0 || header > std::numeric_limits<std::int32_t>::max()) StopAsRoundTrip();
    header_ = static_cast<std::int32_t>(header);
    out_.WriteBytes(model_.names);
  }

  // Registers a record at the output's end, before its first byte.
  void Register(std::int32_t id) {
    lastflv_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(out_.Offset()) -
                                         static_cast<std::uint32_t>(header_));
    // An offset past the table would be an ID that no later run can take.
    if (!reshape::IdTable::HasSlot(id) || !reshape::IdTable::HasSlot(lastflv_)) [[unlikely]]
      StopAsRoundTrip();
    table_.Register(id, lastflv_);
  }

  ModelFields FieldsOf(const RecordList& list, std::size_t i) {
    const auto values = list.Fields(i);
    return {*this, values.data(), values.data() + values.size()};
  }

  // One zero long before the first vertex record, so that no record lies
  // at offset 0 (a reference 0 names nothing).
  void WriteVertices() {
    const RecordList& list = model_.vertices;
    const std::size_t n = list.records.size();
    for (std::size_t i = 0; i < n; ++i) {
      steps_.Progress(static_cast<std::int64_t>(i), static_cast<std::int64_t>(n));
      if (i == 0) out_.WriteLong(0);
      const ModelRecord& record = list.records[i];
      Register(record.id);
      ModelFields fields = FieldsOf(list, i);
      formats::WalkRecord(*record.kind, fields);
    }
  }

  void WriteFlavors() {
    const RecordList& list = model_.flavors;
    const std::size_t n = list.records.size();
    for (std::size_t i = 0; i < n; ++i) {
      steps_.Progress(static_cast<std::int64_t>(i), static_cast<std::int64_t>(n));
      const ModelRecord& record = list.records[i];
      const formats::RecordKind& kind = *record.kind;
      Register(record.id);
      out_.WriteLong(kind.code);
      ModelFields fields = FieldsOf(list, i);
      if (kind.code == kFlav11 && input_.marked.Has(record.id)) {
        LengthenedList<ModelFields> lengthened{fields, out_, k_, record.id};
        formats::WalkRecord(kind, lengthened);
        continue;
      }
      // The text of a chain reads back only when it ends with a reference:
      // a value last (or nothing at all) takes the next keyword as a
      // reference.
      if (kind.chain && (fields.end - fields.next) % 2 == 0) StopAsRoundTrip();
      formats::WalkRecord(kind, fields);
    }
  }

  // The record area's size and the offset of the record registered last.
  void UpdateHeader() {
    const auto end = static_cast<std::uint32_t>(out_.Size());
    out_.Seek(n1::kAreaSizeAt);
    out_.WriteLong(static_cast<std::int32_t>(end - static_cast<std::uint32_t>(header_)));
    out_.Seek(n1::kRootAt);
    out_.WriteLong(lastflv_);
    out_.SeekEnd();
  }

  toolkit::StepEvents& steps_;
  const ScaledObject& model_;
  const BuildInput& input_;
  reshape::IdTable& table_;
  toolkit::BinaryWriter& out_;
  std::int64_t k_;
  std::int32_t header_ = 0;
  std::int32_t lastflv_ = 0;
};

std::int32_t ModelFields::Take() {
  // The walk asks for the fields the reading walk gave, no more.
  if (next == end) [[unlikely]]
    builder.StopAsRoundTrip();
  return *next++;
}

std::int32_t ModelFields::Field(const formats::FieldAt& at) {
  const formats::Field role = at.field.role;
  if (role < formats::Field::Ref) [[likely]] {  // a value or a count
    const std::int32_t v = Take();
    builder.out().WriteLong(v);
    return v;
  }
  if (role == formats::Field::Ref) {
    const std::int32_t offset = builder.NewOffset(Take());
    builder.out().WriteLong(offset);
    return offset;
  }
  if (role == formats::Field::Int) {
    const auto v = static_cast<std::int16_t>(Take());
    builder.out().WriteInt(v);
    return v;
  }
  builder.out().WriteLong(0);  // a zero long
  return 0;
}

void ModelFields::Values(std::span<const formats::FieldSpec>, std::span<std::int32_t> values) {
  if (end - next < static_cast<std::ptrdiff_t>(values.size())) [[unlikely]]
    builder.StopAsRoundTrip();
  std::copy_n(next, values.size(), values.begin());
  next += values.size();
  builder.out().WriteLongs(values);
}

void ModelFields::Invalid(const formats::RecordKind&, std::span<const std::int32_t>) {
  builder.StopAsRoundTrip();
}

std::int32_t ModelFields::Entry() {
  return builder.NewOffset(Take());
}

void ModelFields::TooLong(std::string) {
  builder.StopAsRoundTrip();
}

}  // namespace

ScaledObject ReadScaledObject(toolkit::StepEvents& steps, std::span<const std::uint8_t> object,
                              const std::string& name, Factors factors) {
  toolkit::BinaryReader input(object);
  unshape::CheckN1HeaderReadable(input, name);
  const std::int32_t basepos = unshape::N1RecordBase(input.Size(), input.LongAt(0));
  const unshape::FieldScaler scaler{toolkit::ExactFactor(factors.shrink),
                                    toolkit::ExactFactor(factors.elevation), name};
  ScaledObject model;
  // Most of an object's longs are fields of its flavors; memory taken and
  // not used is never touched.
  model.flavors.values.reserve(object.size() / 4 + 16);
  ModelSink sink{input, basepos, scaler, model};
  unshape::N1Walk<ModelSink>(steps, input, basepos, sink).Run();
  return model;
}

std::vector<std::uint8_t> BuildScaledObject(toolkit::StepEvents& steps, const ScaledObject& model,
                                            const BuildInput& input, reshape::IdTable& table,
                                            toolkit::BinaryWriter out) {
  out.Reserve(BuildRoom(model));
  Builder(steps, model, input, table, out).Run();
  return std::move(out.Bytes());
}

std::size_t BuildRoom(const ScaledObject& model) {
  // Every field a long (V02's two ints are counted as two), the codes of
  // the flavors, and the zero longs of the vertex records (two at most).
  return static_cast<std::size_t>(n1::kHeaderFixedSize) + model.names.size() + 4 +
         4 * (model.flavors.records.size() + model.flavors.values.size() +
              model.vertices.values.size() + 2 * model.vertices.records.size());
}

std::string KeptWithoutRescaling(const ScaledObject& model) {
  const auto kinds = n1::kVariant.kinds;
  std::vector<std::int64_t> counts(kinds.size());
  for (const ModelRecord& record : model.flavors.records) {
    const auto i = static_cast<std::size_t>(record.kind - kinds.data());
    if (i < counts.size()) ++counts[i];
  }
  return KeptWithoutRescaling(counts);
}

std::int64_t RoundTripsForStops() {
  return round_trips_for_stops.load();
}

}  // namespace trackfit
