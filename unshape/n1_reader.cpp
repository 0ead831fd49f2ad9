#include "unshape/n1_reader.hpp"

#include <algorithm>
#include <optional>

#include "formats/n1_records.hpp"
#include "toolkit/def_framing.hpp"
#include "toolkit/number_format.hpp"
#include "toolkit/scaling.hpp"
#include "unshape/record_printer.hpp"

namespace unshape {
namespace n1 = formats::n1;
namespace {

// N1 steps have no status column: a stop prints ERROR right behind the label.
constexpr int kColumn = 0;
constexpr int kRow = 0;

struct Reader {
  Conversion& c;
  const N1ReadOptions& options;
  VertexList list;
  // The factors taken apart once.
  std::optional<FieldScaler> scaler =
      options.scaling ? std::optional<FieldScaler>(FieldScaler{
                            toolkit::ExactFactor(options.scaling->shrink),
                            toolkit::ExactFactor(options.scaling->elevation), kColumn, kRow})
                      : std::nullopt;
  const FieldScaler* Scaler() const { return scaler ? &*scaler : nullptr; }

  void ReadNeededFiles() {
    c.input.Seek(8);
    const std::int32_t counts[3] = {c.input.ReadLong(), c.input.ReadLong(), c.input.ReadLong()};
    auto& line = c.flavor.Buffer();
    line.append("NUM ");
    for (const auto count : counts)
      toolkit::AppendField(line, count, n1::kCountWidth);
    c.flavor.EndLine();
    const std::int64_t names = std::int64_t{counts[0]} + counts[1] + counts[2];
    if (names > 0 && !c.input.Has(names * n1::kNameSize)) {
      StopTruncated(kColumn, kRow, "the header", 0);
    }
    for (std::int64_t i = 0; i < names; ++i) {
      const std::int64_t offset = c.input.Offset();
      PrintFileName(c, c.input.ReadShortName(), kColumn, kRow, offset, options.refuse_empty_names);
    }
  }

  // An F11 entry: a target that begins with a zero long is an empty record.
  void CheckFlav11(std::int32_t entry) {
    if (entry == 0 || entry == -1) return;  // references to nothing
    if (c.input.LongAt(std::int64_t{c.basepos} + entry) == 0)
      list.Register(entry, VertexKind::Empty);
  }

  void ReadFlavor(const formats::RecordKind& kind, toolkit::LineWriter& line) {
    const std::int64_t offset = c.input.Offset() - 4;
    // Room for the head, the fixed part and a short tail at once.
    line.Reserve(kind.fixed.size() + 8u, kFieldWidth, kind.keyword.size() + 1);
    PrintHead(line, kind.keyword, static_cast<std::int32_t>(offset - c.basepos), n1::kIdWidth);
    const auto on_ref = [&](std::int32_t ref, formats::VertexUse use) {
      switch (use) {
        case formats::VertexUse::V01:
          if (ref != 0 && ref != -1) list.Register(ref, VertexKind::V01);
          break;
        case formats::VertexUse::V02:
          if (ref != 0 && ref != -1) list.Register(ref, VertexKind::V02);
          break;
        case formats::VertexUse::Empty:
          CheckFlav11(ref);
          break;
        case formats::VertexUse::None:
          break;
      }
    };
    PrintRecord(c, line, kind, kColumn, kRow, offset, on_ref, Scaler());
    line.EndLine();
  }

  void ReadFlavors() {
    toolkit::LineWriter line(c.flavor);
    while (!c.input.End()) {
      const std::int32_t v = c.input.ReadLongsUntil(n1::IsScanStop);
      if (const auto* kind = n1::FlavorByCode(v)) ReadFlavor(*kind, line);
    }
  }

  // A vertex or empty record: its keyword, its ID and the fields behind its
  // zero long. References past the end of the file read zeros.
  void ReadVertex(const VertexList::Entry& e, const formats::RecordKind& kind,
                  toolkit::LineWriter& line) {
    line.Reserve(6, kFieldWidth, 4);
    line.Text(kind.keyword);
    line.Text(" ");
    line.Field(e.id, n1::kIdWidth);
    c.input.Seek(std::int64_t{c.basepos} + e.id);
    RecordPrinter<decltype(&NoRefAction)> printer{
        c, line, kColumn, kRow, kind.keyword, e.id, NoRefAction, Scaler(), nullptr, false};
    formats::WalkRecord(kind, printer);
    line.EndLine();
  }

  void ReadVertices() {
    toolkit::LineWriter line(c.vertex);
    const auto& entries = list.entries();
    for (const auto& e : entries) {
      if (e.kind == VertexKind::V01) ReadVertex(e, n1::kV01, line);
    }
    for (const auto& e : entries) {
      if (e.kind == VertexKind::Empty && e.id != 0) ReadVertex(e, n1::kF00, line);
    }
    for (const auto& e : entries) {
      if (e.kind == VertexKind::V02) ReadVertex(e, n1::kV02, line);
    }
  }
};

}  // namespace

std::int32_t N1RecordBase(std::int32_t filesize, std::int32_t first_long) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(filesize) -
                                   static_cast<std::uint32_t>(first_long));
}

VertexList ReadN1Object(Conversion& c, const N1ReadOptions& options) {
  c.basepos = N1RecordBase(c.filesize, c.input.LongAt(0));
  // The IDs that name a place in the file after the record base.
  const std::int64_t area =
      std::clamp<std::int64_t>(std::int64_t{c.filesize} - c.basepos, 0, c.filesize);
  Reader reader{c, options, VertexList(area)};
  c.screen.Print(options.labels[0]);
  reader.ReadNeededFiles();
  c.screen.Print("DONE\n");
  c.screen.Print(options.labels[1]);
  reader.ReadFlavors();
  c.screen.Print("DONE\n");
  c.screen.Print(options.labels[2]);
  reader.ReadVertices();
  c.screen.Print("DONE\n");
  return std::move(reader.list);
}

void ProcessN1File(Conversion& c) {
  std::string line = "Processing ";
  toolkit::AppendPadded(line, c.name, 12);
  line += " [N1 3DO File]\n";
  c.screen.Print(line);
  toolkit::InitFiles(c.flavor, c.vertex, 1);
  ReadN1Object(c, N1ReadOptions{});
}

}  // namespace unshape
