#include "writers/n1_writer.hpp"

#include <limits>
#include <optional>

#include "formats/definition_grammar.hpp"
#include "formats/n1_records.hpp"
#include "stop/fatal.hpp"
#include "writers/id_fields.hpp"
#include "writers/read_back_check.hpp"
#include "writers/record_writer.hpp"

namespace reshape {
namespace n1 = formats::n1;
namespace grammar = formats::grammar;
namespace {

constexpr std::int32_t kFlav11 = n1::kCodeBase + 11;

struct N1Writer {
  toolkit::StepEvents& steps;
  toolkit::BinaryWriter& out;
  toolkit::TextReader& flavor;
  toolkit::TextReader& vertex;
  IdTable& table;
  const N1WriteOptions& options;
  ReadBackCheck* read_back = nullptr;  // null: no warnings are noted
  bool check = false;                  // the record area's leading zero long is written
  std::int32_t header = 0;             // the record base's position in the output
  std::int32_t lastflv = 0;            // the offset of the record registered last
  // A needed-file name longer than 8 characters, and the line it is on.
  std::string cut_name = {};
  toolkit::Location cut_name_where = {};

  RecordWriter Fields(toolkit::TextReader& text) {
    RecordWriter fields{out, text, table};
    fields.read_back = read_back;
    return fields;
  }

  template <typename Body>
  void Step(N1BuildStep step, Body body) {
    steps.Begin(static_cast<int>(step));
    body();
    steps.Done();
  }

  // --- Header: the NUM line and as many FIL lines as its counts announce.

  // The header's fields: the counts from the NUM line, placeholders for
  // the others (patched once the records are written); the header size
  // follows from the counts' sum. Returns the sum.
  std::int32_t ReadNumbers() {
    std::int64_t sum = 0;
    std::optional<toolkit::Location> first_negative;  // the count a negative sum is told by
    for (const formats::FieldSpec& field : n1::kHeader) {
      if (field.role != formats::Field::Count) {
        out.WriteLong(0);
        continue;
      }
      const std::int32_t count = flavor.ReadLong();
      if (count < 0 && !first_negative) first_negative = flavor.WhereWithByte();
      out.WriteLong(count);
      sum += count;
    }
    // The names sit between the header and the records, so their number
    // places every record: a sum below zero, or one whose names would not
    // fit below 2 GiB, describes no object that can be read back. The stop
    // quotes the count at fault: the first one below zero, or the last one.
    const std::int64_t header = n1::kHeaderFixedSize + std::int64_t{n1::kNameSize} * sum;
    if (sum < 0) toolkit::QuickEnd("Invalid number in FLAVOR.TXT", *first_negative);
    if (header > std::numeric_limits<std::int32_t>::max()) {
      flavor.Stop("Invalid number in FLAVOR.TXT");
    }
    this->header = static_cast<std::int32_t>(header);
    return static_cast<std::int32_t>(sum);
  }

  // A name is the first 8 characters of the word; the rest of a longer word
  // is read as the next word.
  void ReadN1Name() {
    const std::string_view word = flavor.ReadWord();
    if (word.empty()) flavor.Stop("Missing file name in FLAVOR.TXT");
    if (word.size() > n1::kNameSize) {
      cut_name = word;
      cut_name_where = flavor.WhereAt(flavor.WordStart());  // "flavor.def, line 6"
      flavor.Seek(flavor.Offset() - static_cast<std::int32_t>(word.size() - n1::kNameSize));
    }
    out.WriteShortName(word.substr(0, n1::kNameSize));
  }

  void CreateN1Header() {
    // The names still due; none is due before the NUM line.
    std::optional<std::int32_t> counter;
    do {
      const std::string_view word = flavor.ReadWord();
      if (word.empty()) {
        toolkit::QuickEnd(!counter ? "Number of needed files not specified"
                                   : "Unexpected end of FLAVOR.TXT before the last FIL line",
                          flavor.Where());
      }
      if (grammar::IsComment(word)) {
        flavor.SkipLine();
      } else if (word == grammar::kCountsKeyword) {
        // A second NUM line would write a second header behind the names
        // and leave the first one's counts wrong for the file.
        if (counter) {
          toolkit::QuickEnd("Number of needed files specified twice", flavor.Where());
        }
        counter = ReadNumbers();
      } else if (word == grammar::kFileKeyword) {
        if (!counter && !options.lenient) {
          toolkit::QuickEnd("Number of needed files not specified", flavor.Where());
        }
        ReadN1Name();
        counter = counter.value_or(0) - 1;
      } else if (!options.lenient) {
        flavor.Stop("Unknown keyword in FLAVOR.TXT");
      }
    } while (!counter || *counter > 0);
  }

  // --- Vertex records.

  // The zero long in front of the first vertex record of any kind, so that
  // no record lies at offset 0: a reference 0 names nothing, and an empty
  // record there would be lost on the next round trip.
  void CheckFirstTime() {
    if (check) return;
    out.WriteLong(0);
    check = true;
  }

  // Registers the record whose keyword `text` has just read; returns its ID.
  std::int32_t Register(toolkit::TextReader& text) {
    lastflv = static_cast<std::int32_t>(static_cast<std::uint32_t>(out.Offset()) -
                                        static_cast<std::uint32_t>(header));
    if (read_back == nullptr) return RegisterId(table, text, lastflv);
    const std::size_t keyword_at = text.WordStart();
    std::optional<std::int32_t> earlier;
    const std::int32_t id = RegisterId(table, text, lastflv, &earlier);
    read_back->Registered(text, keyword_at, id, lastflv, earlier);
    return id;
  }

  // A vertex or empty record: its ID, then the fields of its description.
  void ReadVertex(const formats::RecordKind& kind) {
    CheckFirstTime();
    Register(vertex);
    auto fields = Fields(vertex);
    fields.vertex_record = true;
    WriteRecord(kind, fields);
  }

  void ReadN1Vertices() {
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
      } else if (!options.lenient) {
        vertex.Stop("Unknown keyword in VERTEX.TXT");
      }
    }
  }

  // --- Flavors.

  // The ID, the code, then the fields in the order of the kind's
  // description. Returns the keyword that closed an F13 chain, if any.
  std::string_view WriteFlavor(const formats::RecordKind& kind) {
    const std::int32_t id = Register(flavor);
    out.WriteLong(kind.code);
    if (kind.code == kFlav11 && options.flav11) {
      options.flav11(out, flavor, table, id);
      return {};
    }
    auto fields = Fields(flavor);
    WriteRecord(kind, fields);
    return fields.closed_by;
  }

  void ReadN1Flavors() {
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
        if (options.lenient) continue;
        flavor.Stop("Unknown keyword in FLAVOR.TXT");
      }
      pending = WriteFlavor(*kind);
    }
  }

  // --- The two placeholders: the record area's size and the last record.
  void UpdateN1Header() {
    const auto end = static_cast<std::uint32_t>(out.Size());
    out.Seek(n1::kAreaSizeAt);
    out.WriteLong(static_cast<std::int32_t>(end - static_cast<std::uint32_t>(header)));
    out.Seek(n1::kRootAt);
    out.WriteLong(lastflv);
    out.SeekEnd();
  }
};

}  // namespace

void WriteN1Object(toolkit::StepEvents& steps, toolkit::BinaryWriter& out,
                   toolkit::TextReader& flavor, toolkit::TextReader& vertex, IdTable& table,
                   const N1WriteOptions& options) {
  std::optional<ReadBackCheck> read_back;
  if (options.warnings != nullptr) read_back.emplace(*options.warnings, vertex, flavor);
  N1Writer w{steps, out, flavor, vertex, table, options, read_back ? &*read_back : nullptr};
  try {
    w.Step(N1BuildStep::Header, [&] { w.CreateN1Header(); });
    w.Step(N1BuildStep::Vertices, [&] {
      w.ReadN1Vertices();
      if (read_back) read_back->VerticesEnd(out.Offset() - w.header);
    });
    w.Step(N1BuildStep::Flavors, [&] {
      w.ReadN1Flavors();
      if (read_back) read_back->WarnUnnamedVertices();
    });
    w.Step(N1BuildStep::HeaderUpdate, [&] { w.UpdateN1Header(); });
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

}  // namespace reshape
