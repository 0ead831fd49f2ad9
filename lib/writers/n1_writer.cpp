#include "writers/n1_writer.hpp"

#include <array>
#include <limits>
#include <optional>

#include "formats/definition_grammar.hpp"
#include "formats/n1_records.hpp"
#include "readers/printed_places.hpp"
#include "stop/fatal.hpp"
#include "writers/id_fields.hpp"
#include "writers/read_back_check.hpp"
#include "writers/record_writer.hpp"
#include "writers/short_record.hpp"

namespace writers {
namespace n1 = formats::n1;
namespace grammar = formats::grammar;
namespace {

constexpr std::int32_t kFlav11 = n1::kCodeBase + 11;

// The layout of the object, whatever feeds it: the header with its two
// placeholders, the zero long before the first vertex record, each
// record's place, and the final patch.
class N1Layout {
 public:
  N1Layout(toolkit::BinaryWriter& out, ids::IdTable& table) : out_(out), table_(table) {}

  toolkit::BinaryWriter& out() { return out_; }
  ids::IdTable& table() { return table_; }
  std::int32_t header() const { return header_; }

  // The header's fields: the counts, placeholders for the others; the
  // header size follows from the counts' sum. The names sit between the
  // header and the records, so their number places every record: a sum
  // below zero, or one whose names would not fit below 2 GiB, describes no
  // object that can be read back. The stop quotes the count at fault, the
  // first one below zero or the last one: `where(i)` gives count i's place.
  template <typename WhereCount>
  std::int32_t WriteCounts(const std::array<std::int32_t, 3>& counts, WhereCount where) {
    std::int64_t sum = 0;
    std::size_t next = 0;
    for (const formats::FieldSpec& field : n1::kHeader) {
      if (field.role != formats::Field::Count) {
        out_.WriteLong(0);
        continue;
      }
      out_.WriteLong(counts[next]);
      sum += counts[next++];
    }
    const std::int64_t header = n1::kHeaderFixedSize + std::int64_t{n1::kNameSize} * sum;
    if (sum < 0) {
      int first = 0;
      while (counts[static_cast<std::size_t>(first)] >= 0)
        ++first;
      toolkit::StopRun("Invalid number in FLAVOR.TXT", where(first));
    }
    if (header > std::numeric_limits<std::int32_t>::max()) {
      toolkit::StopRun("Invalid number in FLAVOR.TXT", where(2));
    }
    header_ = static_cast<std::int32_t>(header);
    return static_cast<std::int32_t>(sum);
  }

  // The zero long in front of the first vertex record of any kind, so that
  // no record lies at offset 0: a reference 0 names nothing, and an empty
  // record there would be lost on the next round trip.
  void BeginVertexRecord() {
    if (leading_zero_written_) return;
    out_.WriteLong(0);
    leading_zero_written_ = true;
  }

  // The offset of the record that starts at the output's end, which is
  // registered under its ID before its first byte.
  std::int32_t NextRecordOffset() {
    last_record_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(out_.Offset()) -
                                             static_cast<std::uint32_t>(header_));
    return last_record_;
  }

  // The two placeholders: the record area's size and the last record.
  void UpdateHeader() {
    const auto end = static_cast<std::uint32_t>(out_.Size());
    out_.Seek(n1::kAreaSizeAt);
    out_.WriteLong(static_cast<std::int32_t>(end - static_cast<std::uint32_t>(header_)));
    out_.Seek(n1::kRootAt);
    out_.WriteLong(last_record_);
    out_.SeekEnd();
  }

 private:
  toolkit::BinaryWriter& out_;
  ids::IdTable& table_;
  bool leading_zero_written_ = false;
  std::int32_t header_ = 0;       // the record base's position in the output
  std::int32_t last_record_ = 0;  // the offset of the record registered last
};

template <typename Body>
void Step(toolkit::StepEvents& steps, N1BuildStep step, Body body) {
  steps.Begin(static_cast<int>(step));
  body();
  steps.Done();
}

bool Lengthens(const N1WriteOptions& options, const formats::RecordKind& kind, std::int32_t id) {
  return kind.code == kFlav11 && options.lengthened.Has(id);
}

// --- From the text.

// The fields of a lengthened F11 from the definition text.
struct TextList {
  toolkit::TextReader& text;
  const ids::IdTable& table;
  std::int32_t Count() { return text.ReadLong(); }
  std::int32_t Entry() { return ReadReference(table, text); }
  [[noreturn]] void TooLong(std::string message) { text.Stop(std::move(message)); }
};

struct TextBuild {
  toolkit::StepEvents& steps;
  N1Layout layout;
  toolkit::TextReader& flavor;
  toolkit::TextReader& vertex;
  const N1WriteOptions& options;
  ReadBackCheck* read_back = nullptr;  // null: no warnings are noted
  // A needed-file name longer than 8 characters, and the line it is on.
  std::string cut_name = {};
  toolkit::Location cut_name_where = {};

  bool Lenient() const { return options.unknown_words == UnknownWords::PassOver; }

  RecordWriter Fields(toolkit::TextReader& text) {
    RecordWriter fields{layout.out(), text, layout.table()};
    fields.read_back = read_back;
    return fields;
  }

  // --- Header: the NUM line and as many FIL lines as its counts announce.

  std::int32_t ReadCounts() {
    std::array<std::int32_t, 3> counts{};
    // The places of the counts below zero; the last count's is the reader's.
    std::array<std::optional<toolkit::Location>, 3> negative;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      counts[i] = flavor.ReadLong();
      if (counts[i] < 0) negative[i] = flavor.WhereWithByte();
    }
    return layout.WriteCounts(counts, [&](int i) {
      const auto& at = negative[static_cast<std::size_t>(i)];
      return at ? *at : flavor.WhereWithByte();
    });
  }

  // A name is the first 8 characters of the word; the rest of a longer word
  // is read as the next word.
  void ReadName() {
    const std::string_view word = flavor.ReadWord();
    if (word.empty()) flavor.Stop("Missing file name in FLAVOR.TXT");
    if (word.size() > n1::kNameSize) {
      cut_name = word;
      cut_name_where = flavor.WhereAt(flavor.WordStart());  // "flavor.def, line 6"
      flavor.Seek(flavor.Offset() - static_cast<std::int32_t>(word.size() - n1::kNameSize));
    }
    layout.out().WriteShortName(word.substr(0, n1::kNameSize));
  }

  void ReadHeader() {
    // The names still due; none is due before the NUM line.
    std::optional<std::int32_t> counter;
    do {
      const std::string_view word = flavor.ReadWord();
      if (word.empty()) {
        toolkit::StopRun(!counter ? "Number of needed files not specified"
                                  : "Unexpected end of FLAVOR.TXT before the last FIL line",
                         flavor.Where());
      }
      if (grammar::IsComment(word)) {
        flavor.SkipLine();
      } else if (word == grammar::kCountsKeyword) {
        // A second NUM line would write a second header behind the names
        // and leave the first one's counts wrong for the file.
        if (counter) {
          toolkit::StopRun("Number of needed files specified twice", flavor.Where());
        }
        counter = ReadCounts();
      } else if (word == grammar::kFileKeyword) {
        if (!counter && !Lenient()) {
          toolkit::StopRun("Number of needed files not specified", flavor.Where());
        }
        ReadName();
        counter = counter.value_or(0) - 1;
      } else if (!Lenient()) {
        flavor.Stop("Unknown keyword in FLAVOR.TXT");
      }
    } while (!counter || *counter > 0);
  }

  // Registers the record whose keyword `text` has just read; returns its ID.
  std::int32_t Register(toolkit::TextReader& text) {
    const std::int32_t offset = layout.NextRecordOffset();
    if (read_back == nullptr) return RegisterId(layout.table(), text, offset);
    const std::size_t keyword_at = text.WordStart();
    std::optional<std::int32_t> earlier;
    const std::int32_t id = RegisterId(layout.table(), text, offset, &earlier);
    read_back->Registered(text, keyword_at, id, offset, earlier);
    return id;
  }

  // --- Vertex records: the ID, then the fields of the description.

  void ReadVertex(const formats::RecordKind& kind) {
    ReadRecord(vertex, kind, [&] {
      layout.BeginVertexRecord();
      Register(vertex);
      auto fields = Fields(vertex);
      fields.vertex_record = true;
      WriteRecord(kind, fields);
    });
  }

  void ReadVertices() {
    while (!vertex.End()) {
      steps.Progress(vertex.Offset(), vertex.Size());
      const std::string_view word = vertex.ReadWord();
      if (word.empty()) break;
      if (grammar::IsComment(word)) {
        vertex.SkipLine();
      } else if (word == n1::kV01.keyword) {
        ReadVertex(n1::kV01);
      } else if (word == n1::kV02.keyword) {
        ReadVertex(n1::kV02);
      } else if (word == n1::kF00.keyword) {
        ReadVertex(n1::kF00);
      } else if (!Lenient()) {
        vertex.Stop("Unknown keyword in VERTEX.TXT");
      }
    }
  }

  // --- Flavors: the ID, the code, then the fields in the order of the
  // kind's description. Returns the keyword that closed an F13 chain, if any.
  std::string_view ReadFlavor(const formats::RecordKind& kind) {
    return ReadRecord(flavor, kind, [&]() -> std::string_view {
      const std::int32_t id = Register(flavor);
      layout.out().WriteLong(kind.code);
      if (Lengthens(options, kind, id)) {
        TextList source{flavor, layout.table()};
        LengthenedList<TextList> lengthened{source, layout.out(), options.lengthened.k, id};
        formats::WalkRecord(kind, lengthened);
        return {};
      }
      auto fields = Fields(flavor);
      WriteRecord(kind, fields);
      return fields.closed_by;
    });
  }

  void ReadFlavors() {
    std::string_view pending;  // the keyword that closed an F13 chain
    for (;;) {
      std::string_view word = pending;
      pending = {};
      if (word.empty()) {
        if (flavor.End()) break;
        steps.Progress(flavor.Offset(), flavor.Size());
        word = flavor.ReadWord();
        if (word.empty()) break;
      }
      if (grammar::IsComment(word)) {
        flavor.SkipLine();
        continue;
      }
      const formats::RecordKind* kind = n1::kVariant.FindByKeyword(word);
      if (kind == nullptr) {
        if (Lenient()) continue;
        flavor.Stop("Unknown keyword in FLAVOR.TXT");
      }
      pending = ReadFlavor(*kind);
    }
  }

  void Run() {
    Step(steps, N1BuildStep::Header, [&] { ReadHeader(); });
    Step(steps, N1BuildStep::Vertices, [&] {
      ReadVertices();
      if (read_back) read_back->VerticesEnd(layout.out().Offset() - layout.header());
    });
    Step(steps, N1BuildStep::Flavors, [&] {
      ReadFlavors();
      if (read_back) read_back->WarnUnnamedVertices();
    });
    Step(steps, N1BuildStep::HeaderUpdate, [&] { layout.UpdateHeader(); });
  }
};

// --- From the model.

// The place of a word of the text unshape prints for the model, for a stop.
struct ModelPlaces {
  const n1object::N1Object& model;
  const DefinitionNames& names;

  const std::string& FileOf(const n1object::RecordList& list) const {
    return &list == &model.flavors ? names.flavor : names.vertex;
  }
  readers::PrintedWord Word(const n1object::RecordList& list, std::size_t i,
                            std::size_t word) const {
    return readers::PrintedPlaces(model).RecordWord(list, i, word);
  }
};

// The visitor of formats::WalkRecord that writes record i of a list from
// the model, as RecordWriter writes it from the text.
struct ModelFields {
  N1Layout& layout;
  const ModelPlaces& places;
  const n1object::RecordList& list;
  std::size_t record;
  const std::int32_t* begin;
  const std::int32_t* next;
  const std::int32_t* end;

  // The word of the field just taken.
  toolkit::Location Where() const {
    return places.Word(list, record, 2 + static_cast<std::size_t>(next - begin - 1))
        .Where(places.FileOf(list));
  }
  // The record's numbers end where one more is due: the stop that text
  // ending there meets.
  [[noreturn]] void StopShort() const {
    const std::string& file = places.FileOf(list);
    const auto& kind = *list.records[record].kind;
    std::string message = "Invalid number in " +
                          std::string(&list == &places.model.flavors ? "FLAVOR.TXT" : "VERTEX.TXT");
    // The text ends after the last flavor: the chain finds no reference.
    if (kind.chain && record + 1 == list.size()) message = "Unexpected error in Flavor 13";
    std::vector<std::int32_t> numbers{list.records[record].id};
    numbers.insert(numbers.end(), begin, end);
    StopShortRecord(std::move(message), places.Word(list, record, 0).Where(file), kind, numbers);
  }

  SHAPEKIT_INLINE void Need(std::int64_t, std::int64_t) {}
  SHAPEKIT_INLINE void Room(std::size_t) {}
  SHAPEKIT_INLINE std::int32_t Take() {
    if (next == end) [[unlikely]]
      StopShort();
    return *next++;
  }
  SHAPEKIT_INLINE std::int32_t NewOffset(std::int32_t ref) const {
    return NewOffsetAt(layout.table(), ref, [&] { return Where(); });
  }
  SHAPEKIT_INLINE std::int32_t Field(const formats::FieldAt& at) {
    const formats::Field role = at.field.role;
    if (role < formats::Field::Ref) [[likely]] {  // a value or a count
      const std::int32_t v = Take();
      layout.out().WriteLong(v);
      return v;
    }
    if (role == formats::Field::Ref) {
      const std::int32_t offset = NewOffset(Take());
      layout.out().WriteLong(offset);
      return offset;
    }
    if (role == formats::Field::Int) {
      const auto v = static_cast<std::int16_t>(Take());
      layout.out().WriteInt(v);
      return v;
    }
    layout.out().WriteLong(0);  // a zero long
    return 0;
  }
  SHAPEKIT_INLINE void Values(std::span<const formats::FieldSpec>, std::span<std::int32_t> values) {
    if (end - next < static_cast<std::ptrdiff_t>(values.size())) [[unlikely]]
      StopShort();
    std::copy_n(next, values.size(), values.begin());
    next += values.size();
    layout.out().WriteLongs(values);
  }
  // N1 has no body rules.
  [[noreturn]] void Invalid(const formats::RecordKind&, std::span<const std::int32_t>) {
    std::abort();
  }
  // N1 F13: the chain goes on while the record has fields; where a
  // reference is due, the record must have one.
  bool ChainGoesOn(const formats::FieldAt& at) {
    if (next != end) return true;
    if (at.field.role == formats::Field::Ref) StopShort();
    return false;
  }

  // The source of a lengthened F11 list (LengthenedList).
  std::int32_t Count() { return Take(); }
  std::int32_t Entry() { return NewOffset(Take()); }
  [[noreturn]] void TooLong(std::string message) const {
    toolkit::StopRun(std::move(message),
                     places.Word(list, record, 2).WhereWithByte(places.FileOf(list)));
  }
};

struct ModelBuild {
  toolkit::StepEvents& steps;
  N1Layout layout;
  const n1object::N1Object& model;
  ModelPlaces places;
  const N1WriteOptions& options;

  void WriteHeader() {
    layout.WriteCounts(model.counts, [&](int i) {
      return readers::PrintedPlaces(model).Count(i).WhereWithByte(places.names.flavor);
    });
    layout.out().WriteBytes(model.names);
  }

  ModelFields FieldsOf(const n1object::RecordList& list, std::size_t i) {
    const auto values = list.Fields(i);
    return {layout, places, list, i, values.data(), values.data(), values.data() + values.size()};
  }

  std::int32_t Register(const n1object::RecordList& list, std::size_t i) {
    const n1object::Record& record = list.records[i];
    RegisterAt(
        layout.table(), record.id, layout.NextRecordOffset(),
        [&] { return places.Word(list, i, 1).Where(places.FileOf(list)); },
        [&] { return record.kind->keyword; });
    return record.id;
  }

  void WriteVertices() {
    const n1object::RecordList& list = model.vertices;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
      steps.Progress(static_cast<std::int64_t>(i), static_cast<std::int64_t>(n));
      layout.BeginVertexRecord();
      Register(list, i);
      ModelFields fields = FieldsOf(list, i);
      formats::WalkRecord(*list.records[i].kind, fields);
    }
  }

  void WriteFlavors() {
    const n1object::RecordList& list = model.flavors;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
      steps.Progress(static_cast<std::int64_t>(i), static_cast<std::int64_t>(n));
      const formats::RecordKind& kind = *list.records[i].kind;
      const std::int32_t id = Register(list, i);
      layout.out().WriteLong(kind.code);
      ModelFields fields = FieldsOf(list, i);
      if (Lengthens(options, kind, id)) {
        LengthenedList<ModelFields> lengthened{fields, layout.out(), options.lengthened.k, id};
        formats::WalkRecord(kind, lengthened);
        continue;
      }
      formats::WalkRecord(kind, fields);
    }
  }

  void Run() {
    Step(steps, N1BuildStep::Header, [&] { WriteHeader(); });
    Step(steps, N1BuildStep::Vertices, [&] { WriteVertices(); });
    Step(steps, N1BuildStep::Flavors, [&] { WriteFlavors(); });
    Step(steps, N1BuildStep::HeaderUpdate, [&] { layout.UpdateHeader(); });
  }
};

}  // namespace

void WriteN1Object(toolkit::StepEvents& steps, toolkit::BinaryWriter& out,
                   toolkit::TextReader& flavor, toolkit::TextReader& vertex, ids::IdTable& table,
                   const N1WriteOptions& options) {
  std::optional<ReadBackCheck> read_back;
  if (options.warnings != nullptr) read_back.emplace(*options.warnings, vertex, flavor);
  TextBuild w{steps, {out, table}, flavor, vertex, options, read_back ? &*read_back : nullptr};
  try {
    w.Run();
  } catch (toolkit::FatalStop& stop) {
    // A stop on the line of a cut name was caused by the name's rest.
    if (!w.cut_name.empty() && stop.where().SameLine(w.cut_name_where)) {
      const std::string_view name = w.cut_name;
      stop.add_line("A needed file's name keeps 8 characters: \"" + w.cut_name +
                    "\" was read as \"" + std::string(name.substr(0, n1::kNameSize)) +
                    "\" and the rest, \"" + std::string(name.substr(n1::kNameSize)) +
                    "\", as the next keyword");
    }
    throw;
  }
}

void WriteN1Object(toolkit::StepEvents& steps, toolkit::BinaryWriter& out,
                   const n1object::N1Object& model, const DefinitionNames& names,
                   ids::IdTable& table, const N1WriteOptions& options) {
  out.Reserve(N1ObjectSize(model));
  ModelBuild w{steps, {out, table}, model, {model, names}, options};
  w.Run();
}

std::size_t N1ObjectSize(const n1object::N1Object& model) {
  // Every field a long (V02's two ints are counted as two), the codes of
  // the flavors, and the zero longs of the vertex records (two at most).
  return static_cast<std::size_t>(n1::kHeaderFixedSize) + model.names.size() + 4 +
         4 * (model.flavors.records.size() + model.flavors.values.size() +
              model.vertices.values.size() + 2 * model.vertices.records.size());
}

}  // namespace writers
