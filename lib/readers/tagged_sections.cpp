#include "readers/tagged_sections.hpp"

#include <algorithm>

#include "definitions/def_framing.hpp"
#include "fields/number_format.hpp"
#include "formats/record_kind.hpp"
#include "platform/side_task.hpp"
#include "readers/record_printer.hpp"
#include "stop/fatal.hpp"

namespace readers::tagged {
namespace {

constexpr std::uint8_t kBlank = 0x20;
// A section's head after its tag: the reserved long and the length.
constexpr int kHeadAfterTag =
    formats::kSectionHead.Bytes() - formats::FieldBytes(formats::Field::Tag);

std::string SectionName(std::string_view section) {
  std::string what = "the ";
  what.append(section);
  what.append(" section");
  return what;
}

[[noreturn]] void StopInSection(std::string_view section, std::int64_t offset) {
  StopTruncated(SectionName(section), offset);
}

}  // namespace

void ShowProgress(Conversion& c) {
  c.steps.Progress(c.input.Offset(), c.file_size);
}

void ShowDone(Conversion& c) {
  // A block that could not be written stops the run in the step, as when
  // each block was written at once.
  c.flavor.CheckWritten();
  c.vertex.CheckWritten();
  c.steps.Done();
}

void Stop(std::string message) {
  toolkit::StopRun(std::move(message));
}

void StopWithoutPrim(const Conversion& c) {
  std::string message = "File doesn't have a PRIM section in ";
  toolkit::AppendNumber(message, c.input.Offset(), 0);
  Stop(std::move(message));
}

Tag ReadTag(Conversion& c) {
  const std::int64_t offset = c.input.Offset();
  return Tag{c.input.ReadLong(), offset};
}

std::int32_t ReadSectionSize(Conversion& c, std::string_view section, std::int64_t tag_offset) {
  RequireSectionBytes(c, kHeadAfterTag, section, tag_offset);
  c.input.Skip(4);
  return c.input.ReadLong();
}

void RequireSectionBytes(const Conversion& c, std::int64_t bytes, std::string_view section,
                         std::int64_t tag_offset) {
  if (bytes > 0 && !c.input.Has(bytes)) StopInSection(section, tag_offset);
}

// A table entry's first long has a width of its own; the others have the
// width of every record field.
struct EntryPrinter {
  toolkit::FieldWriter& line;
  int first_width;
  void Room(std::size_t fields) { line.Reserve(fields, kFieldWidth); }
  void Value(const formats::FieldAt& at, std::int32_t v) {
    line.Field(v, at.index == 0 ? first_width : kFieldWidth);
  }
};
static_assert(formats::grammar::kN2Vertex.field_width == kFieldWidth &&
              formats::grammar::kN2Vertex.first_width <= kFieldWidth &&
              formats::grammar::kGPTableEntry.field_width == kFieldWidth &&
              formats::grammar::kGPTableEntry.first_width <= kFieldWidth);

void Tables::Print(toolkit::BinaryReader& input, const Table& table, bool progress) {
  const TableLine& layout = table.layout;
  // Held here, apart from the characters written, which could be anything.
  const formats::grammar::LineForm form = layout.form;
  const std::string_view keyword = layout.entry.keyword;
  input.Seek(table.first);
  toolkit::LineWriter line(c_.vertex);
  for (std::int32_t i = 0; i < table.entries; ++i) {
    if (progress) ShowProgress(c_);
    PrintHead(line, form, keyword, i);
    EntryPrinter out{line, form.first_width};
    RecordReader<EntryPrinter> reader{input, out, layout.entry.keyword, table.tag_offset};
    formats::WalkRecord(layout.entry, reader);
    line.EndLine();
  }
}

void Tables::PrintNoted(toolkit::BinaryReader& input) {
  for (const Table& table : noted_)
    Print(input, table, false);
  // A write of vertex.def that failed stops the run here, before anything
  // that follows the tables, as when each block is written at once.
  c_.vertex.CheckWritten();
}

void Tables::Read(std::string_view section, std::int64_t tag_offset, const TableLine& layout) {
  const int entry_size = layout.entry.fixed.Bytes();
  std::int32_t entries = 0;
  try {
    // A size below one entry's (even one below 0) lists nothing.
    entries = std::max(0, ReadSectionSize(c_, section, tag_offset) / entry_size);
    RequireSectionBytes(c_, std::int64_t{entries} * entry_size, section, tag_offset);
  } catch (const toolkit::FatalStop&) {
    // The tables before this one were all there: their lines are made
    // before the stop, as in one thread.
    const std::int64_t at = c_.input.Offset();
    PrintNoted(c_.input);
    c_.input.Seek(at);
    throw;
  }
  const std::int64_t bytes = std::int64_t{entries} * entry_size;
  const Table table{c_.input.Offset(), entries, layout, tag_offset};
  if (c_.vertex.KeepsLinesAfterStop()) {
    Print(c_.input, table, true);
    return;
  }
  // The progress the lines would show as they are made: the first entry
  // at each new percentage of the file.
  const std::int64_t total = c_.file_size;
  for (std::int64_t i = 0; i < entries;) {
    const std::int64_t at = table.first + i * entry_size;
    c_.steps.Progress(at, total);
    if (total <= 0) break;
    const std::int64_t next_percent_at = ((at * 100 / total + 1) * total + 99) / 100;
    i = std::max(i + 1, (next_percent_at - table.first + entry_size - 1) / entry_size);
  }
  c_.input.Seek(table.first + bytes);
  noted_.push_back(table);
  noted_bytes_ += bytes;
}

void Tables::Then(const std::function<void()>& rest) {
  const std::int64_t after = c_.input.Offset();
  if (noted_.empty() || noted_bytes_ < c_.tables_aside_from) {
    PrintNoted(c_.input);
    c_.input.Seek(after);
    rest();
    return;
  }
  toolkit::BinaryReader own = c_.input;
  toolkit::SideTask lines([&] { PrintNoted(own); });
  try {
    rest();
  } catch (...) {
    lines.Wait();
    throw;
  }
  lines.Wait();
}

void ReadNeededFiles(Conversion& c, std::int64_t tag_offset) {
  constexpr std::string_view kSection = formats::kStrnSection.name;
  const std::int32_t size = ReadSectionSize(c, kSection, tag_offset);
  RequireSectionBytes(c, size, kSection, tag_offset);
  // The names take size - 1 bytes; the last byte of the block ends it.
  std::int64_t used = 0;
  while (used < std::int64_t{size} - 1) {
    ShowProgress(c);
    const std::int64_t offset = c.input.Offset();
    const std::string name = c.input.ReadName();
    // A name whose zero byte would lie beyond the end of the file.
    if (c.input.Offset() > c.file_size) StopInSection(kSection, tag_offset);
    used += static_cast<std::int64_t>(name.size()) + 1;
    PrintFileName(c, name, offset);
  }
  SkipSpaces(c.input);
}

void SkipSpaces(toolkit::BinaryReader& input) {
  input.ReadShort();
  std::int64_t after = 0;
  std::uint8_t byte = 0;
  do {
    byte = input.ReadShort();
    after = input.Offset();
  } while (byte == kBlank);
  input.Seek(after - 1);
}

void ReadFlavors(Conversion& c, std::int64_t tag_offset, const FlavorArea& area) {
  constexpr std::string_view kSection = formats::kPrimSection.name;
  // 8 bytes of the section head, then the limit, whose position is the record base.
  RequireSectionBytes(c, kHeadAfterTag + 4, kSection, tag_offset);
  c.record_base = c.input.Offset() + kHeadAfterTag;
  c.input.Seek(c.record_base);
  const std::int32_t limit = c.input.ReadLong();
  // No flavor can begin below ID 4: such a limit at the very end of the file
  // is an empty flavor area, not a flavor made of missing bytes.
  if (limit < 4 && c.input.End()) return;
  toolkit::LineWriter line(c.flavor);
  // Held here, apart from the characters written, which could be anything.
  const formats::grammar::LineForm form = area.variant.line;
  do {
    const std::int64_t code_offset = c.input.Offset();
    RequireSectionBytes(c, area.head_size, kSection, code_offset);
    const std::int32_t code = c.input.ReadLong();
    c.input.Skip(area.head_size - 4);
    ShowProgress(c);
    const formats::RecordKind* kind = area.variant.FindByCode(code);
    if (kind == nullptr) {
      std::string message = "Unexpected value: ";
      toolkit::AppendNumber(message, code, 0);
      message.append(" at ");
      toolkit::AppendNumber(message, c.input.Offset(), 0);
      Stop(std::move(message));
    }
    PrintHead(line, form, kind->keyword, code_offset - c.record_base);
    PrintFields(c.input, line, *kind, {.offset = code_offset, .invalid = area.invalid});
    line.EndLine();
  } while (c.input.Offset() - c.record_base <= limit);
}

Tag BeginReading(Conversion& c, int type) {
  toolkit::InitFiles(c.flavor, c.vertex, type);
  c.steps.Begin(0);
  c.input.Seek(formats::kTaggedFileHead.Bytes());
  return ReadTag(c);
}

}  // namespace readers::tagged
