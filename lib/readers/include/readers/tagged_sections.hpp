#pragma once
// What the readers of the two tagged variants (N2 and GP) share.
//
// Both files are walked once, front to back, section by section: a tag long,
// a long that is not interpreted, a size, the content, all in one step
// (step 0 of Conversion::steps) that reports how much of the file was read
// after each record. Every section
// and every flavor is checked against the end of the file before it is
// printed: a damaged file stops with the offset of the section or flavor in
// which the data ran out, and the output never grows beyond what the input
// holds.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/record_kind.hpp"
#include "readers/conversion.hpp"
#include "readers/record_printer.hpp"

namespace readers::tagged {

// How much of the input was read so far.
void ShowProgress(Conversion& c);
// The step is done.
void ShowDone(Conversion& c);
// A fatal stop.
[[noreturn]] void Stop(std::string message);
// The walk ended on a tag that leaves no PRIM section to read: the offset is
// the one just behind that tag.
[[noreturn]] void StopWithoutPrim(const Conversion& c);

// A section tag and the position it was read at.
struct Tag {
  std::int32_t value;
  std::int64_t offset;
};
Tag ReadTag(Conversion& c);
// The start of a tagged object: the two files begin (banners, the type
// line with `type`), the one step begins, and the first tag behind the
// file's head is read.
Tag BeginReading(Conversion& c, int type);

// The size long of a section, entered just after its tag (the long between
// them is passed over). `section` is the tag's name, for the message when the
// file ends first.
std::int32_t ReadSectionSize(Conversion& c, std::string_view section, std::int64_t tag_offset);
// Stops unless `bytes` more bytes of the section lie before the end of the file.
void RequireSectionBytes(const Conversion& c, std::int64_t bytes, std::string_view section,
                         std::int64_t tag_offset);

// A four-long table section (N2 PREP, GP NORM, XYZS and PLAN): size / 16
// lines of `form` (VTX, or NRM, XYZ, PLN with the entry's index counted
// from 0), written to vertex.def.
struct TableLine {
  const formats::RecordKind& entry;
  const formats::grammar::LineForm& form;
};

// The table sections of a file, which all stand before its other sections
// and all go to vertex.def, while the others go to flavor.def: when they are
// large, their lines are made on a thread of their own while the rest of
// the file is read here. Not into a vertex.def that keeps what it was given
// after a stop: a stop in the rest would find fewer of its lines there than
// a run in one thread leaves.
class Tables {
 public:
  explicit Tables(Conversion& c) : c_(c) {}

  // The table section entered just after its tag (see TableLine): checked
  // against the end of the file, its progress shown, its lines made now or,
  // where they can be made aside, noted for Then.
  void Read(std::string_view section, std::int64_t tag_offset, const TableLine& layout);
  // Reads the rest of the file (`rest`) while the lines of the tables noted
  // are made on a second thread, when they are large; before it otherwise.
  // A stop in those lines comes first, as it would in one thread.
  void Then(const std::function<void()>& rest);

 private:
  struct Table {
    std::int64_t first;  // the first entry's offset
    std::int32_t entries;
    TableLine layout;
    std::int64_t tag_offset;
  };
  void Print(toolkit::BinaryReader& input, const Table& table, bool progress);
  // The lines of the tables noted, from `input`; then the blocks written are checked.
  void PrintNoted(toolkit::BinaryReader& input);

  Conversion& c_;
  std::vector<Table> noted_;
  std::int64_t noted_bytes_ = 0;
};

// A STRN section, entered just after its tag: one "FIL %8s" line per name
// (a name is printed whole, whatever its length), then the end byte and the
// blanks behind it are passed over.
void ReadNeededFiles(Conversion& c, std::int64_t tag_offset);

// Passes over one byte, whatever it is, then over every blank (0x20) after
// it: the next byte read is the first one that is not a blank.
void SkipSpaces(toolkit::BinaryReader& input);

// The flavors of a PRIM section, entered just after its tag.
struct FlavorArea {
  const formats::Variant& variant;
  int head_size;  // the code long, and for N2 its head byte
  // The message for a flavor whose fixed part names no layout.
  InvalidBody invalid;
};
// Sets the record base 8 bytes behind the tag and reads the limit there, then reads
// flavors while the next one begins no more than `limit` bytes after the
// record base, at least one (an area at the very end of the file whose limit
// announces no flavor holds none).
void ReadFlavors(Conversion& c, std::int64_t tag_offset, const FlavorArea& area);

}  // namespace readers::tagged
