#include "writers/n2_writer.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "formats/definition_grammar.hpp"
#include "formats/n2_records.hpp"
#include "stop/fatal.hpp"
#include "writers/id_fields.hpp"
#include "writers/read_back_check.hpp"
#include "writers/record_writer.hpp"
#include "writers/short_record.hpp"

namespace writers {
namespace n2 = formats::n2;
namespace grammar = formats::grammar;
namespace {

// Blanks that bring a length up to a multiple of 4.
std::int32_t PaddingFor(std::uint32_t length) {
  return length % 4 == 0 ? 0 : static_cast<std::int32_t>(4 - length % 4);
}

struct N2Writer {
  toolkit::StepEvents& steps;
  toolkit::BinaryWriter& out;
  toolkit::TextReader& flavor;
  toolkit::TextReader& vertex;
  ids::IdTable& table;
  std::int32_t part2 = 0;              // the PREP length field
  std::int32_t part3 = 0;              // the STRN length field
  bool p3 = false;                     // the STRN head is written
  std::int32_t part4 = 0;              // the PRIM length field
  ReadBackCheck* read_back = nullptr;  // null: no warnings are noted
  std::int32_t header = 0;             // the record base's position in the output
  std::int32_t last_flavor = 0;        // the offset of the flavor registered last

  RecordWriter Fields(toolkit::TextReader& text) {
    return {out, text, table, "Invalid mode in Flavor 5"};
  }

  template <typename Body>
  void Step(N2BuildStep step, Body body) {
    steps.Begin(static_cast<int>(step));
    body();
    steps.Done();
  }

  // A long written at a position noted earlier; the output stays at its end.
  void Patch(std::int32_t at, std::int32_t value) {
    out.Seek(static_cast<std::size_t>(at));
    out.WriteLong(value);
    out.SeekEnd();
  }

  // A section head: the tag, a reserved zero long, and the length
  // placeholder, whose position is returned.
  std::int32_t SectionHead(std::int32_t tag) {
    out.WriteLong(tag);
    out.WriteLong(0);
    const std::int32_t length_at = out.Offset();
    out.WriteLong(0);
    return length_at;
  }

  void CreateN2Header() {
    out.WriteLong(n2::kMagic);
    out.WriteLong(0);
    out.WriteLong(0);
  }

  // --- PREP: four longs per VTX line.
  void ReadN2Vertices() {
    std::uint32_t entries = 0;
    while (!vertex.End()) {
      const std::string_view word = vertex.ReadWord();
      if (word.empty()) break;
      if (grammar::IsComment(word)) {
        vertex.SkipLine();
      } else if (word == n2::kVtx.keyword) {
        if (entries == 0) part2 = SectionHead(n2::kTagPrep);
        ReadRecord(vertex, n2::kVtx, [&] {
          auto fields = Fields(vertex);
          WriteRecord(n2::kVtx, fields);
        });
        ++entries;
      } else {
        vertex.Stop("Unknown keyword in VERTEX.TXT");
      }
    }
    if (entries > 0) Patch(part2, static_cast<std::int32_t>(n2::kVertexEntrySize * entries));
  }

  // --- STRN: the FIL lines before the first flavor line. Each name is the
  // whole word, written with a zero byte; returns its length + 1.
  std::uint32_t ReadN2FileName() {
    if (!p3) {
      part3 = SectionHead(n2::kTagStrn);
      p3 = true;
    }
    const std::string_view word = flavor.ReadWord();
    if (word.empty()) flavor.Stop("Missing file name in FLAVOR.TXT");
    out.WriteText(word);
    out.WriteShort(0);
    return static_cast<std::uint32_t>(word.size()) + 1;
  }

  void ReadN2NeededFiles() {
    std::uint32_t sum = 0;
    for (;;) {
      const std::int32_t noted = flavor.Offset();
      const std::string_view word = flavor.ReadWord();
      if (word.empty()) break;
      if (grammar::IsComment(word)) {
        flavor.SkipLine();
      } else if (word == grammar::kFileKeyword) {
        sum += ReadN2FileName();
      } else {
        flavor.Seek(noted);  // the flavor step reads this word again
        break;
      }
    }
    if (sum == 0) return;
    const std::uint32_t length = sum + 1;  // the names and the end byte
    Patch(part3, static_cast<std::int32_t>(length));
    out.WriteShort(n2::kStrnEnd);
    for (std::int32_t i = PaddingFor(length); i > 0; --i)
      out.WriteShort(n2::kPad);
  }

  // --- PRIM: the flavors.

  // The ID, the 5-byte head (code and head byte 0), then the body. Kinds
  // without a known body are the head alone.
  void WriteFlavor(const formats::RecordKind& kind) {
    last_flavor = static_cast<std::int32_t>(static_cast<std::uint32_t>(out.Offset()) -
                                            static_cast<std::uint32_t>(header));
    if (read_back == nullptr) {
      RegisterId(table, flavor, last_flavor);
    } else {
      const std::size_t keyword_at = flavor.WordStart();
      std::optional<std::int32_t> earlier;
      const std::int32_t id = RegisterId(table, flavor, last_flavor, &earlier);
      read_back->Registered(flavor, keyword_at, id, last_flavor, earlier);
    }
    out.WriteLong(kind.code);
    out.WriteShort(0);
    auto fields = Fields(flavor);
    WriteRecord(kind, fields);
  }

  void ReadN2Flavors() {
    part4 = SectionHead(n2::kTagPrim);
    header = part4 + 4;
    out.WriteLong(0);  // the last-flavor field: the record base
    while (!flavor.End()) {
      const std::string_view word = flavor.ReadWord();
      if (word.empty()) break;
      steps.Progress(flavor.Offset(), flavor.Size());
      if (grammar::IsComment(word)) {
        flavor.SkipLine();
        continue;
      }
      const formats::RecordKind* kind = n2::kVariant.FindByKeyword(word);
      if (kind == nullptr) flavor.Stop("Unknown keyword in FLAVOR.TXT");
      ReadRecord(flavor, *kind, [&] { WriteFlavor(*kind); });
    }
    const auto end = static_cast<std::uint32_t>(out.Offset());
    Patch(part4, static_cast<std::int32_t>(end - static_cast<std::uint32_t>(header)));
    Patch(part4 + 4, last_flavor);
  }

  // --- The file's padding and total size.
  void UpdateN2Header() {
    const auto length = static_cast<std::uint32_t>(out.Size());
    const std::int32_t padding = PaddingFor(length);
    Patch(formats::kTaggedFileHead.OffsetOf(2),
          static_cast<std::int32_t>(length + static_cast<std::uint32_t>(padding) -
                                    formats::kTaggedFileHead.Bytes()));
    for (std::int32_t i = 0; i < padding; ++i)
      out.WriteShort(n2::kPad);
  }
};

}  // namespace

void WriteN2Object(toolkit::StepEvents& steps, toolkit::BinaryWriter& out,
                   toolkit::TextReader& flavor, toolkit::TextReader& vertex, ids::IdTable& table,
                   toolkit::Warnings* warnings) {
  std::optional<ReadBackCheck> read_back;
  if (warnings != nullptr) read_back.emplace(*warnings, vertex, flavor);
  N2Writer w{steps, out, flavor, vertex, table};
  w.read_back = read_back ? &*read_back : nullptr;
  w.Step(N2BuildStep::Header, [&] { w.CreateN2Header(); });
  w.Step(N2BuildStep::Vertices, [&] { w.ReadN2Vertices(); });
  w.Step(N2BuildStep::FileNames, [&] { w.ReadN2NeededFiles(); });
  w.Step(N2BuildStep::Flavors, [&] { w.ReadN2Flavors(); });
  w.Step(N2BuildStep::HeaderUpdate, [&] { w.UpdateN2Header(); });
}

}  // namespace writers
