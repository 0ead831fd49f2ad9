/*
 * Turns an N1 object into the NUM, FIL and flavor lines of flavor.def and the vertex lines of
 * vertex.def. ReadN1Object works out the record base, then takes one Reader through three steps
 * whose order matters: the names start at a fixed place, the flavor scan begins where the names
 * end and collects the vertices it sees referenced, and the vertex step visits just what was
 * collected. IDs are byte distances from the record base. With scaling options, chosen fields are
 * multiplied on the way out.
 */
#include "unshape/n1_reader.hpp"

#include <algorithm>

#include "formats/n1_records.hpp"
#include "toolkit/def_framing.hpp"
#include "toolkit/number_format.hpp"
#include "toolkit/scaling.hpp"
#include "unshape/n1_header_check.hpp"
#include "unshape/record_printer.hpp"

namespace unshape {
namespace n1 = formats::n1;
namespace {

// N1 steps have no status column: a stop prints ERROR right behind the label.
constexpr int kColumn = 0;
constexpr int kRow = 0;

struct Reader {
  Conversion& c;
  // Must stay declared above the two factors: members are initialized in declaration order, and
  // both factors read it. As a reference, it also ties the Reader to the caller's options.
  const N1ReadOptions& options;
  VertexList list;
  // The factors taken apart once (1 when not scaling).
  toolkit::ExactFactor shrink{options.scaling ? options.scaling->shrink : 1.0f};
  toolkit::ExactFactor elevation{options.scaling ? options.scaling->elevation : 1.0f};

  // Returns v times the factor, or stops the run when the product leaves the 32-bit range:
  // 2000000000 doubled is 4000000000, above the limit of 2147483647. The dereference at the end
  // relies on QuickEnd not returning.
  std::int32_t Scaled(std::int32_t v, const toolkit::ExactFactor& factor, std::int64_t offset) {
    const auto scaled = factor.Scale(v);
    if (!scaled) {
      std::string message = "Value ";
      toolkit::AppendNumber(message, v, 0);
      message += " at ";
      toolkit::AppendNumber(message, offset, 0);
      message += " does not fit 32 bits when scaled";
      std::string where = "byte ";
      toolkit::AppendNumber(where, offset, 0);
      toolkit::QuickEnd(kColumn, kRow, std::move(message), where + " of " + c.name);
    }
    return *scaled;
  }

  // One long multiplied by `factor`, printed as "%12ld".
  void PrintScaled(toolkit::FieldWriter& line, const toolkit::ExactFactor& factor) {
    // Taken before the read, so that a stop names the value's own position and not the one after
    // it.
    const std::int64_t offset = c.input.Offset();
    line.Field(Scaled(c.input.ReadLong(), factor, offset), kFieldWidth);
  }

  // The three counts stand at bytes 8, 12 and 16, and the names follow from byte 20. Leaves the
  // input behind the last name, which is where the flavor scan starts.
  void ReadNeededFiles() {
    c.input.Seek(8);
    const std::int32_t counts[3] = {c.input.ReadLong(), c.input.ReadLong(), c.input.ReadLong()};
    auto& line = c.flavor.Buffer();
    line.append("NUM ");
    for (const auto count : counts)
      toolkit::AppendField(line, count, n1::kCountWidth);
    c.flavor.EndLine();
    // Summed in 64 bits, since three large counts could overflow 32. A sum of 0 or less prints no
    // FIL line, and a sum the file cannot hold stops before the first name.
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
    // LongAt looks at the target without moving the read position, which still stands in the
    // middle of the flavor's tail.
    if (c.input.LongAt(std::int64_t{c.basepos} + entry) == 0)
      list.Register(entry, VertexKind::Empty);
  }

  // F13: every long up to the next one the flavor scan stops at, which is
  // left for the scan.
  void ReadChain(toolkit::FieldWriter& line) {
    // The length of a chain is known only when it ends, so room is taken for 64 fields at a time.
    constexpr std::size_t kBatch = 64;
    std::size_t room = 0;
    while (!c.input.End()) {
      const std::int32_t v = c.input.ReadLong();
      if (n1::IsScanStop(v)) {
        // Steps back over the long just read, so that ReadFlavors meets it again as a possible
        // flavor code.
        c.input.Seek(c.input.Offset() - 4);
        break;
      }
      if (room == 0) {
        line.Reserve(kBatch, kFieldWidth);
        room = kBatch;
      }
      line.Field(v, kFieldWidth);
      --room;
    }
  }

  void ReadFlavor(const formats::RecordKind& kind, toolkit::LineWriter& line) {
    // The scan has already consumed the code, and the record begins there. With the record base at
    // 100 and the input at 124, the code is at 120 and the ID is 20.
    const std::int64_t offset = c.input.Offset() - 4;
    // Room for the head, the fixed part and a short tail at once.
    line.Reserve(kind.fixed_size + 8u, kFieldWidth, kind.keyword.size() + 1);
    PrintHead(line, kind.keyword, static_cast<std::int32_t>(offset - c.basepos), n1::kIdWidth);
    if (kind.special == formats::Special::N1Chain) {
      ReadChain(line);
    } else {
      RequireFields(c, kind.fixed_size, 4, kColumn, kRow, kind.keyword, offset);
      std::int32_t count = 0;
      if (options.scaling) {
        for (std::uint8_t i = 0; i < kind.fixed_size; ++i) {
          // Bit i of the mask marks field i: a mask of 6 scales fields 1 and 2 and leaves field 0
          // alone. A scaled field does not update count, which therefore holds the last unscaled
          // value as it was read.
          if (kind.shrink_fields >> i & 1u) {
            PrintScaled(line, shrink);
          } else {
            count = c.input.ReadLong();
            line.Field(count, kFieldWidth);
          }
        }
      } else {
        for (std::uint8_t i = 0; i < kind.fixed_size; ++i) {
          count = c.input.ReadLong();
          line.Field(count, kFieldWidth);
        }
      }
      // The callback notes each referenced vertex while the tail is printed. How a target is
      // recorded depends on the flavor's kind, and the values 0 and -1 refer to nothing.
      PrintTail(c, line, kind, count, kColumn, kRow, offset, [&](std::int32_t ref) {
        switch (kind.tail.vertex_use) {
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
      });
    }
    line.EndLine();
  }

  void ReadFlavors() {
    toolkit::LineWriter line(c.flavor);
    while (!c.input.End()) {
      const std::int32_t v = c.input.ReadLongsUntil(n1::IsScanStop);
      // The scan can stop at a long that is no flavor code. Nothing is printed then, and the scan
      // goes on behind it.
      if (const auto* kind = n1::FlavorByCode(v)) ReadFlavor(*kind, line);
    }
  }

  void ReadVertex(const VertexList::Entry& e, bool v02, toolkit::LineWriter& line) {
    line.Reserve(6, kFieldWidth, 4);
    line.Text(v02 ? "V02 " : "V01 ");
    line.Field(e.id, n1::kIdWidth);
    // Skips the long that opens the vertex record: with the base at 100, ID 40 has its coordinates
    // from byte 144.
    c.input.Seek(std::int64_t{c.basepos} + e.id + 4);
    if (options.scaling) {
      for (int axis = 0; axis < 3; ++axis) {
        const std::int64_t offset = c.input.Offset();
        const std::int32_t v = c.input.ReadLong();
        // The first two coordinates take the shrink factor, the third the elevation factor.
        line.Field(Scaled(v, axis < 2 ? shrink : elevation, offset), kFieldWidth);
      }
    } else {
      for (int axis = 0; axis < 3; ++axis)
        line.Field(c.input.ReadLong(), kFieldWidth);
    }
    if (v02) {
      line.Field(c.input.ReadInt(), kFieldWidth);
      line.Field(c.input.ReadInt(), kFieldWidth);
    }
    line.EndLine();
  }

  // Three passes over one list group the lines by kind: V01 first, then the empty F00 records,
  // then V02. The list must be complete, so this runs after ReadFlavors.
  void ReadVertices() {
    toolkit::LineWriter line(c.vertex);
    const auto& entries = list.entries();
    for (const auto& e : entries) {
      if (e.kind == VertexKind::V01) ReadVertex(e, false, line);
    }
    for (const auto& e : entries) {
      if (e.kind == VertexKind::Empty && e.id != 0) {
        line.Reserve(1, n1::kIdWidth, 4);
        line.Text("F00 ");
        line.Field(e.id, n1::kIdWidth);
        line.EndLine();
      }
    }
    for (const auto& e : entries) {
      if (e.kind == VertexKind::V02) ReadVertex(e, true, line);
    }
  }
};

}  // namespace

// Subtracts as unsigned because the first long comes from the file and could overflow a signed
// subtraction. A file of 1000 bytes whose first long is 900 has its base at 100.
std::int32_t N1RecordBase(std::int32_t filesize, std::int32_t first_long) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(filesize) -
                                   static_cast<std::uint32_t>(first_long));
}

VertexList ReadN1Object(Conversion& c, const N1ReadOptions& options) {
  c.basepos = N1RecordBase(c.filesize, c.input.LongAt(0));
  // The IDs that name a place in the file after the record base.
  const std::int64_t area =
      std::clamp<std::int64_t>(std::int64_t{c.filesize} - c.basepos, 0, c.filesize);
  // The clamp covers first longs that make no sensible base. In a file of 1000 bytes, -50 gives an
  // area of -50, taken as 0, and 1200 gives 1200, cut to 1000.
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

// InitFiles comes before any record is written, and the header check before the first long is used
// as a base. The vertex list that ReadN1Object returns is not needed here.
void ProcessN1File(Conversion& c) {
  std::string line = "Processing ";
  toolkit::AppendPadded(line, c.name, 12);
  line += " [N1 3DO File]\n";
  c.screen.Print(line);
  toolkit::InitFiles(c.flavor, c.vertex, 1);
  CheckN1Header(c.input, c.warnings);
  ReadN1Object(c, N1ReadOptions{});
}

}  // namespace unshape
