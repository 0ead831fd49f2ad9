/*
 * Reads the tagged sections of N2 and GP objects and prints them as definition lines. The
 * variant's reader takes a tag with ReadTag, compares it, and hands its offset to a section
 * reader, which expects the input right behind that tag. The read position in Conversion is the
 * one cursor they share, so each section must be consumed before the next tag is read. ReadFlavors
 * also sets the record base from which IDs are counted.
 */
#include "unshape/tagged_sections.hpp"

#include "toolkit/fatal.hpp"
#include "toolkit/number_format.hpp"
#include "unshape/record_printer.hpp"

namespace unshape::tagged {
namespace {

constexpr std::uint8_t kBlank = 0x20;
constexpr int kTableEntrySize = 16;  // four longs
constexpr int kNameWidth = 8;        // "FIL %8s"

std::string SectionName(std::string_view section) {
  std::string what = "the ";
  what.append(section);
  what.append(" section");
  return what;
}

[[noreturn]] void StopInSection(std::string_view section, std::int64_t offset) {
  StopTruncated(kStatusColumn, kStatusRow, SectionName(section), offset);
}

}  // namespace

void PrintProcessing(Conversion& c, std::string_view variant) {
  std::string line = "Processing ";
  toolkit::AppendPadded(line, c.name, 12);
  line.append(" [");
  line.append(variant);
  line.append(" 3DO File] ");
  c.screen.Print(line);
}

void ShowProgress(Conversion& c) {
  c.screen.WriteProgress(kStatusColumn, kStatusRow, c.input.Offset(), c.filesize);
}

void ShowDone(Conversion& c) {
  c.screen.Writexy(kStatusColumn, kStatusRow, "DONE\n");
}

void Stop(std::string message) {
  toolkit::QuickEnd(kStatusColumn, kStatusRow, std::move(message));
}

// The offset printed is the one behind the tag just read: for a tag at byte 12 the message says
// 16.
void StopWithoutPrim(const Conversion& c) {
  std::string message = "File doesn't have a PRIM section in ";
  toolkit::AppendNumber(message, c.input.Offset(), 0);
  Stop(std::move(message));
}

Tag ReadTag(Conversion& c) {
  // Kept with the value because a section's truncation message names where its tag began.
  const std::int64_t offset = c.input.Offset();
  return Tag{c.input.ReadLong(), offset};
}

// Skips the long behind the tag and returns the one after it, leaving the input at the section's
// data. The size is passed on as found, so it may be negative.
std::int32_t ReadSectionSize(Conversion& c, std::string_view section, std::int64_t tag_offset) {
  RequireSectionBytes(c, 8, section, tag_offset);
  c.input.Seek(c.input.Offset() + 4);
  return c.input.ReadLong();
}

void RequireSectionBytes(const Conversion& c, std::int64_t bytes, std::string_view section,
                         std::int64_t tag_offset) {
  if (bytes > 0 && !c.input.Has(bytes)) StopInSection(section, tag_offset);
}

void ReadTable(Conversion& c, std::string_view section, std::int64_t tag_offset,
               const TableLine& layout) {
  // The division drops a remainder: a size of 40 gives 2 entries, 32 bytes. A size below 16,
  // negative ones included, gives no lines.
  const std::int32_t entries = ReadSectionSize(c, section, tag_offset) / kTableEntrySize;
  RequireSectionBytes(c, std::int64_t{entries} * kTableEntrySize, section, tag_offset);
  for (std::int32_t i = 0; i < entries; ++i) {
    ShowProgress(c);
    auto& line = c.vertex.Buffer();
    line.append(layout.keyword);
    // GP tables number their lines from 0; N2 passes a width of 0 and gets no index.
    if (layout.index_width != 0) {
      line.push_back(' ');
      toolkit::AppendField(line, i, layout.index_width);
    }
    toolkit::AppendField(line, c.input.ReadLong(), layout.first_width);
    for (int k = 0; k < 3; ++k) {
      toolkit::AppendField(line, c.input.ReadLong(), kFieldWidth);
    }
    c.vertex.EndLine();
  }
}

void ReadNeededFiles(Conversion& c, std::int64_t tag_offset) {
  constexpr std::string_view kSection = "STRN";
  const std::int32_t size = ReadSectionSize(c, kSection, tag_offset);
  RequireSectionBytes(c, size, kSection, tag_offset);
  // The names take size - 1 bytes; the last byte of the block ends it.
  std::int64_t used = 0;
  // A size of 10 leaves 9 bytes for names: "wall" and "car" with their zero bytes use 5 and 4, and
  // the loop ends.
  while (used < std::int64_t{size} - 1) {
    ShowProgress(c);
    const std::string name = c.input.ReadName();
    // A name whose zero byte would lie beyond the end of the file.
    if (c.input.Offset() > c.filesize) StopInSection(kSection, tag_offset);
    used += static_cast<std::int64_t>(name.size()) + 1;
    c.flavor.Write("FIL ");
    toolkit::AppendPadded(c.flavor.Buffer(), name, kNameWidth);
    c.flavor.EndLine();
  }
  SkipSpaces(c.input);
}

// Reads the byte that ends the name block, then passes over blanks to the first other byte, which
// begins the next tag.
void SkipSpaces(toolkit::BinaryReader& input) {
  input.ReadShort();
  std::int64_t after = 0;
  std::uint8_t byte = 0;
  do {
    byte = input.ReadShort();
    after = input.Offset();
  } while (byte == kBlank);
  // The loop has already consumed the byte that ended it, so the position goes back by one.
  input.Seek(after - 1);
}

void ReadFlavors(Conversion& c, std::int64_t tag_offset, const FlavorArea& area) {
  constexpr std::string_view kSection = "PRIM";
  // 8 bytes of the section head, then the limit, whose position is the record base.
  RequireSectionBytes(c, 12, kSection, tag_offset);
  // The input stands right behind the tag here, so this is the position of the limit itself. With
  // the limit at byte 100, the first flavor is at 104 and has ID 4.
  c.basepos = c.input.Offset() + 8;
  c.input.Seek(c.basepos);
  const std::int32_t limit = c.input.ReadLong();
  // No flavor can begin below ID 4: such a limit at the very end of the file
  // is an empty flavor area, not a flavor made of missing bytes.
  if (limit < 4 && c.input.End()) return;
  // The limit is compared with the ID at which the next flavor would begin, and one equal to it is
  // still read. The test comes last, so the first flavor is read whatever the limit.
  do {
    const std::int64_t code_offset = c.input.Offset();
    RequireSectionBytes(c, area.head_size, kSection, code_offset);
    const std::int32_t code = c.input.ReadLong();
    // Passes over the rest of the head. A GP head is the code alone, so nothing is skipped there.
    c.input.Seek(c.input.Offset() + area.head_size - 4);
    ShowProgress(c);
    const formats::RecordKind* kind = area.variant.FindByCode(code);
    if (kind == nullptr) {
      std::string message = "Unexpected value: ";
      toolkit::AppendNumber(message, code, 0);
      message.append(" at ");
      toolkit::AppendNumber(message, c.input.Offset(), 0);
      Stop(std::move(message));
    }
    PrintHead(c.flavor, kind->keyword, code_offset - c.basepos, area.variant.id_width);
    if (kind->special != formats::Special::None) {
      // The special reader prints its fields onto the line begun by PrintHead and must leave it
      // open, since EndLine follows for both branches.
      area.read_special(c, *kind, code_offset);
    } else {
      const std::int32_t count = PrintFixed(c, *kind, kStatusColumn, kStatusRow, code_offset);
      PrintTail(c, *kind, count, kStatusColumn, kStatusRow, code_offset, NoRefAction);
    }
    c.flavor.EndLine();
  } while (c.input.Offset() - c.basepos <= limit);
}

void PrintFields(Conversion& c, formats::Field role, std::int64_t count, std::string_view what,
                 std::int64_t offset) {
  // Counts come straight from the file, so 0 and negative ones print nothing. One too large for
  // the file stops before its first field is printed.
  if (count <= 0) return;
  RequireFields(c, count, FieldBytes(role), kStatusColumn, kStatusRow, what, offset);
  for (std::int64_t i = 0; i < count; ++i) {
    PrintField(c, role);
  }
}

}  // namespace unshape::tagged
