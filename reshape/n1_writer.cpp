#include "reshape/n1_writer.hpp"

#include <limits>
#include <optional>

#include "formats/n1_records.hpp"
#include "reshape/id_fields.hpp"
#include "reshape/read_back_check.hpp"
#include "reshape/record_writer.hpp"
#include "toolkit/fatal.hpp"

namespace reshape {
namespace n1 = formats::n1;
namespace {

// The name counter before any NUM line has been read.
constexpr std::int32_t kNoNumLine = 12000;
constexpr std::int32_t kFlav11 = n1::kCodeBase + 11;

struct N1Writer {
  toolkit::Screen& screen;
  toolkit::BinaryWriter& out;
  toolkit::TextReader& flavor;
  toolkit::TextReader& vertex;
  IdTable& table;
  const N1WriteOptions& options;
  ReadBackCheck* read_back = nullptr;  // null: no warnings are noted
  bool check = false;                  // the record area's leading zero long is written
  std::int32_t header = 0;             // the record base's position in the output
  std::int32_t lastflv = 0;            // the offset of the record registered last

  FieldWriter Fields(toolkit::TextReader& text) { return {out, text, table}; }

  void Step(int step) { screen.Print(options.labels[static_cast<std::size_t>(step)]); }
  void Done(int step) {
    screen.Writexy(options.column, options.rows[static_cast<std::size_t>(step)], "DONE\n");
  }

  // --- Header: the NUM line and as many FIL lines as its counts announce.

  // Two placeholders and the three counts; the header size follows from
  // their sum. Returns the sum.
  std::int32_t ReadNumbers() {
    out.WriteLong(0);
    out.WriteLong(0);
    std::int64_t sum = 0;
    for (int i = 0; i < 3; ++i) {
      const std::int32_t count = flavor.ReadLong();
      out.WriteLong(count);
      sum += count;
    }
    // The names sit between the header and the records, so their number
    // places every record: a sum below zero, or one whose names would not
    // fit below 2 GiB, describes no object that can be read back.
    const std::int64_t header = n1::kHeaderFixedSize + std::int64_t{n1::kNameSize} * sum;
    if (sum < 0 || header > std::numeric_limits<std::int32_t>::max()) {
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
      flavor.Seek(flavor.Offset() - static_cast<std::int32_t>(word.size() - n1::kNameSize));
    }
    out.WriteShortName(word.substr(0, n1::kNameSize));
  }

  // The header's stops are shown at the cursor: this step has no status column.
  void CreateN1Header() {
    flavor.SetStatus(&screen, 0, 0);
    std::int32_t counter = kNoNumLine;
    do {
      const std::string_view word = flavor.ReadWord();
      if (word.empty()) {
        toolkit::QuickEnd(0, 0,
                          counter == kNoNumLine
                              ? "Number of needed files not specified"
                              : "Unexpected end of FLAVOR.TXT before the last FIL line",
                          flavor.Where());
      }
      if (word == "REM") {
        flavor.SkipLine();
      } else if (word == "NUM") {
        // A second NUM line would write a second header behind the names
        // and leave the first one's counts wrong for the file.
        if (counter != kNoNumLine) {
          toolkit::QuickEnd(0, 0, "Number of needed files specified twice", flavor.Where());
        }
        counter = ReadNumbers();
      } else if (word == "FIL") {
        if (counter == kNoNumLine && !options.lenient) {
          toolkit::QuickEnd(0, 0, "Number of needed files not specified", flavor.Where());
        }
        ReadN1Name();
        --counter;
      } else if (!options.lenient) {
        flavor.Stop("Unknown keyword in FLAVOR.TXT");
      }
    } while (counter > 0);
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

  // V01: zero, x, y, z, zero. V02: zero, x, y, z, int, int.
  void ReadVertex(bool v02) {
    CheckFirstTime();
    Register(vertex);
    out.WriteLong(0);
    auto fields = Fields(vertex);
    if (read_back == nullptr) {
      fields.Repeated(formats::Field::Value, 3);
      if (v02) fields.Repeated(formats::Field::Int, 2);
    } else {
      for (int axis = 0; axis < 3; ++axis)
        read_back->Coordinate(fields.Field(formats::Field::Value));
      if (v02) {
        const auto a = static_cast<std::int16_t>(fields.Field(formats::Field::Int));
        const std::size_t first_at = vertex.WordStart();
        const auto b = static_cast<std::int16_t>(fields.Field(formats::Field::Int));
        read_back->V02Numbers(a, b, first_at);
      }
    }
    if (!v02) out.WriteLong(0);
  }

  // F00: an empty record, one zero long.
  void ReadFlav00() {
    CheckFirstTime();
    Register(vertex);
    out.WriteLong(0);
  }

  void ReadN1Vertices() {
    const int row = options.rows[1];
    vertex.SetStatus(&screen, options.column, row);
    while (!vertex.End()) {
      if (!options.lenient)
        screen.WriteProgress(options.column, row, vertex.Offset(), vertex.Size());
      const std::string_view word = vertex.ReadWord();
      if (word.empty()) break;
      if (word == "REM") {
        vertex.SkipLine();
      } else if (word == "V01" || word == "V02") {
        ReadVertex(word == "V02");
      } else if (word == "F00") {
        ReadFlav00();
      } else if (!options.lenient) {
        vertex.Stop("Unknown keyword in VERTEX.TXT");
      }
    }
  }

  // --- Flavors.

  // The ID, the code, then the fields in the order of the kind's description.
  // The references of F01, F02 and F11 tails are how unshape finds the
  // vertex records, so those are noted.
  void WriteFlavor(const formats::RecordKind& kind) {
    const std::int32_t id = Register(flavor);
    out.WriteLong(kind.code);
    if (kind.code == kFlav11 && options.flav11) {
      options.flav11(out, flavor, table, id);
      return;
    }
    auto fields = Fields(flavor);
    const std::int32_t count = fields.Fixed(kind);
    if (read_back != nullptr && kind.tail.vertex_use != formats::VertexUse::None) {
      fields.Tail(kind, count, [this](std::int32_t offset) { read_back->Named(offset); });
    } else {
      fields.Tail(kind, count);
    }
  }

  [[noreturn]] void StopFlav13() {
    toolkit::QuickEnd(flavor.status_column(), flavor.status_row(), "Unexpected error in Flavor 13",
                      flavor.Where());
  }

  // F13: a reference, then value and reference in turn for as long as the
  // word after a reference is not a keyword. The chain is closed by the next
  // flavor's keyword, which is returned so that the flavor loop writes that
  // flavor next, by a comment line, or by the end of the text (an empty
  // result for both): unshape reads an F13 at the end of an object up to
  // the end of the file, so a last F13 comes back as it was. The end of the
  // text where a reference is due (after the ID or after a value) stops.
  std::string_view ReadN1Flav13(const formats::RecordKind& kind) {
    Register(flavor);
    out.WriteLong(kind.code);
    for (;;) {
      std::string_view word = flavor.ReadWord();
      if (word.empty()) StopFlav13();
      out.WriteLong(NewOffset(table, flavor.ToLong(word), flavor));
      word = flavor.ReadWord();
      if (word.empty()) return {};
      if (word == "REM") {
        flavor.SkipLine();
        return {};
      }
      if (n1::kVariant.FindByKeyword(word) != nullptr) return word;
      const std::int32_t value = flavor.ToLong(word);
      if (read_back != nullptr) read_back->ChainValue(value);
      out.WriteLong(value);
    }
  }

  void ReadN1Flavors() {
    const int row = options.rows[2];
    flavor.SetStatus(&screen, options.column, row);
    std::string_view pending;  // the keyword that closed an F13 chain
    for (;;) {
      std::string_view word = pending;
      pending = {};
      if (word.empty()) {
        if (flavor.End()) break;
        if (!options.lenient) {
          screen.WriteProgress(options.column, row, flavor.Offset(), flavor.Size());
        }
        word = flavor.ReadWord();
        if (word.empty()) break;
      }
      if (word == "REM") {
        flavor.SkipLine();
        continue;
      }
      const formats::RecordKind* kind = n1::kVariant.FindByKeyword(word);
      if (kind == nullptr) {
        if (options.lenient) continue;
        flavor.Stop("Unknown keyword in FLAVOR.TXT");
      }
      if (kind->special == formats::Special::N1Chain) {
        pending = ReadN1Flav13(*kind);
      } else {
        WriteFlavor(*kind);
      }
    }
  }

  // --- The two placeholders: the record area's size and the last record.
  void UpdateN1Header() {
    const auto end = static_cast<std::uint32_t>(out.Size());
    out.Seek(0);
    out.WriteLong(static_cast<std::int32_t>(end - static_cast<std::uint32_t>(header)));
    out.WriteLong(lastflv);
    out.SeekEnd();
  }
};

}  // namespace

void WriteN1Object(toolkit::Screen& screen, toolkit::BinaryWriter& out, toolkit::TextReader& flavor,
                   toolkit::TextReader& vertex, IdTable& table, const N1WriteOptions& options) {
  std::optional<ReadBackCheck> read_back;
  if (options.warnings != nullptr) read_back.emplace(*options.warnings, vertex, flavor);
  N1Writer w{screen, out, flavor, vertex, table, options, read_back ? &*read_back : nullptr};
  w.Step(0);
  w.CreateN1Header();
  w.Done(0);
  w.Step(1);
  w.ReadN1Vertices();
  if (read_back) read_back->VerticesEnd(out.Offset() - w.header);
  w.Done(1);
  w.Step(2);
  w.ReadN1Flavors();
  if (read_back) read_back->WarnUnnamedVertices();
  w.Done(2);
  w.Step(3);
  w.UpdateN1Header();
  w.Done(3);
}

void ProcessN1File(toolkit::Screen& screen, toolkit::BinaryWriter& out, toolkit::TextReader& flavor,
                   toolkit::TextReader& vertex, IdTable& table, toolkit::Warnings* warnings) {
  N1WriteOptions options;
  options.warnings = warnings;
  WriteN1Object(screen, out, flavor, vertex, table, options);
}

}  // namespace reshape
