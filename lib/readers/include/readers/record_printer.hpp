#pragma once
// Printing a record of any variant from its description and its line form
// (formats/definition_grammar.hpp): the line head (keyword and ID), then
// every field in file order, longs as "%12ld" and ints as "%12d"; zero longs
// are passed over. A record whose fields run past the end of the file is not
// printed with made-up zeros: the run stops and says where it began.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fields/number_format.hpp"
#include "formats/definition_grammar.hpp"
#include "formats/n1_records.hpp"
#include "formats/record_walker.hpp"
#include "readers/conversion.hpp"
#include "scaling/scaling.hpp"
#include "stop/fatal.hpp"

namespace readers {

// The columns of every field that LinePrinter prints.
inline constexpr int kFieldWidth = formats::grammar::kFieldWidth;
static_assert([] {
  for (const auto& form :
       {formats::grammar::kN1Record, formats::grammar::kN2Record, formats::grammar::kGPRecord}) {
    if (form.first_width != kFieldWidth || form.field_width != kFieldWidth) return false;
  }
  return true;
}());

// The head of a line of `form`, after its lead: `head` (an ID or an index)
// right-aligned in the head's columns, or blanks as wide.
SHAPEKIT_INLINE void PrintHeadAfterLead(toolkit::FieldWriter& line,
                                        const formats::grammar::LineForm& form, std::int64_t head) {
  using formats::grammar::Head;
  if (form.head == Head::Id || form.head == Head::Index) {
    line.Field(head, form.head_width);
  } else if (form.head == Head::Blank) {
    for (int i = 0; i < form.head_width; ++i)
      line.Text(" ");
  }
}

// The start of a line of `form`: the keyword (the form's own, or the record
// kind's when the form names none), the lead, then the head.
SHAPEKIT_INLINE void PrintHead(toolkit::FieldWriter& line, const formats::grammar::LineForm& form,
                               std::string_view keyword, std::int64_t head = 0) {
  if (!form.keyword.empty()) keyword = form.keyword;
  // The head's blanks fit the room of a field as wide.
  line.Reserve(2, form.head_width, keyword.size() + 1);
  line.Text(keyword);
  if (form.lead == formats::grammar::Lead::Blank) {
    // Apart from the other branch, so that the compiler sees the blank just
    // written before the head and does not read it back.
    line.Text(" ");
    PrintHeadAfterLead(line, form, head);
  } else {
    PrintHeadAfterLead(line, form, head);
  }
}

// "Unexpected end of file in <what> at <offset>".
[[noreturn]] void StopTruncated(std::string_view what, std::int64_t offset);

// The FIL line of a needed file: its name right-aligned in 8 columns.
// reshape reads the name back as one word, so a name that holds a separator
// (blank, tab, line break, vertical tab, form feed) or a Ctrl-Z (which ends
// a definition file) would come back as something else, and could turn the rest of the
// file into other records or cut it off; an empty name, written as blanks,
// makes reshape take the next word as the name. When the conversion's text
// must read back (Conversion::names), such a name stops the run, with the
// name's offset (an empty one only when it must read back whole). Otherwise
// the name is written as it is, with a warning that names its offset and
// what it holds.
void PrintFileName(Conversion& c, std::string_view name, std::int64_t offset);

// The check of PrintFileName alone, for a name at `offset`: stops when
// `names` says that the name must read back and it would not; otherwise
// returns what is wrong with it (null for a name that reads back).
const char* CheckFileName(FileNames names, std::string_view name, std::int64_t offset);

// trackfit's reading half: the fields the description marks as sizes are
// multiplied by the shrink factor, heights by the elevation factor. A value
// that does not fit 32 bits when scaled stops the run.
struct FieldScaler {
  toolkit::ExactFactor shrink;
  toolkit::ExactFactor elevation;
  std::string_view file = {};  // named in the stop, with the value's byte

  std::int32_t Read(toolkit::BinaryReader& input, formats::Scale scale) const {
    const std::int64_t at = input.Offset();
    const std::int32_t v = input.ReadLong();
    return toolkit::ScaleOrStop(scale == formats::Scale::Elevation ? elevation : shrink, v, at,
                                file);
  }
  // A field read as it is, or scaled when its spec says so.
  std::int32_t ReadField(toolkit::BinaryReader& input, formats::Scale scale) const {
    return scale == formats::Scale::Kept ? input.ReadLong() : Read(input, scale);
  }
};

// The message for a body whose fixed part names no layout (N2 F05's mode,
// GP F05's selector); the input stands just behind the fixed part.
using InvalidBody = std::string (*)(const toolkit::BinaryReader& input,
                                    std::span<const std::int32_t> fixed);

// The visitor of formats::WalkRecord that reads the fields of a record from
// the input and hands each value to `out`: out.Room(fields) before a batch,
// out.Value(at, value) per field (zero longs are passed over). `out` is held
// by value, one step from the loop.
template <typename Out>
struct RecordReader {
  toolkit::BinaryReader& input;
  Out out;
  std::string_view what;  // the record, for the message when the file ends first
  std::int64_t offset;    // where the record began
  const FieldScaler* scaler = nullptr;
  InvalidBody invalid = nullptr;
  bool checked = true;  // false: fields past the end read as zeros (N1 vertex records)

  SHAPEKIT_INLINE void Need(std::int64_t, std::int64_t bytes) {
    if (checked && bytes > 0 && !input.Has(bytes)) StopTruncated(what, offset);
  }
  SHAPEKIT_INLINE void Room(std::size_t fields) { out.Room(fields); }
  SHAPEKIT_INLINE std::int32_t Field(const formats::FieldAt& at) {
    std::int32_t v;
    // Value, Count and Ref: a long.
    if (at.field.role <= formats::Field::Ref) [[likely]] {
      v = scaler != nullptr && at.field.scale != formats::Scale::Kept
              ? scaler->Read(input, at.field.scale)
              : input.ReadLong();
    } else if (at.field.role == formats::Field::Int) {
      v = input.ReadInt();
    } else {  // a zero long
      input.Skip(4);
      return 0;
    }
    out.Value(at, v);
    return v;
  }
  // A run of value longs, read and handed on at once. Scaled, they go one
  // by one, so that a value that does not fit stops the run with the
  // values before it handed on, as field by field.
  SHAPEKIT_INLINE void Values(std::span<const formats::FieldSpec> specs,
                              std::span<std::int32_t> values) requires
      requires(Out& o, std::span<const std::int32_t> s) {
    o.Values(s);
  }
  {
    if (scaler == nullptr) [[likely]] {
      input.ReadLongs(values);
      out.Values(values);
      return;
    }
    for (std::size_t k = 0; k < values.size(); ++k) {
      values[k] = scaler->ReadField(input, specs[specs.size() == 1 ? 0 : k].scale);
      out.Values(values.subspan(k, 1));
    }
  }
  // N1 F13: every long up to the next one the flavor scan stops at, which is
  // left for the scan.
  bool ChainGoesOn(const formats::FieldAt&) {
    return !input.End() && !formats::n1::IsScanStop(input.LongAt(input.Offset()));
  }
  [[noreturn]] void Invalid(const formats::RecordKind&, std::span<const std::int32_t> fixed) {
    toolkit::StopRun(invalid(input, fixed));
  }
};

// For records whose references need nothing more than printing.
struct NoRef {
  void operator()(std::int32_t, formats::VertexUse) const {}
};

// Prints every value to the line; on_ref(value, use) is called for every
// reference of a counted tail after it is printed (it must not write to the
// flavor file itself).
template <typename OnRef>
struct LinePrinter {
  toolkit::FieldWriter& line;
  OnRef on_ref;
  SHAPEKIT_INLINE void Room(std::size_t fields) { line.Reserve(fields, kFieldWidth); }
  SHAPEKIT_INLINE void Value(const formats::FieldAt& at, std::int32_t v) {
    line.Field(v, kFieldWidth);
    if (at.IsTailRef()) on_ref(v, at.use);
  }
  SHAPEKIT_INLINE void Values(std::span<const std::int32_t> values) {
    for (const std::int32_t v : values)
      line.Field(v, kFieldWidth);
  }
};

// Prints nothing; on_ref(value, use) is called for every reference of a
// counted tail, as LinePrinter does.
template <typename OnRef>
struct RefReader {
  OnRef on_ref;
  SHAPEKIT_INLINE void Room(std::size_t) {}
  SHAPEKIT_INLINE void Value(const formats::FieldAt& at, std::int32_t v) {
    if (at.IsTailRef()) on_ref(v, at.use);
  }
  SHAPEKIT_INLINE void Values(std::span<const std::int32_t>) {}
};

// What a record past the end of the file does.
enum class PastTheEnd : std::uint8_t {
  Stops,      // the run stops and says where the record began
  ReadsZeros  // its missing fields read as zeros (N1 vertex records)
};

// How the fields of a record are read for its line.
struct RecordReading {
  std::int64_t offset;  // where the record began, for the stop at the end of the file
  const FieldScaler* scaler = nullptr;  // trackfit's factors, or none
  InvalidBody invalid = nullptr;        // the stop of a body of no known layout
  PastTheEnd past_the_end = PastTheEnd::Stops;
};

// Reads and prints the fields of one record of `kind` (its head already
// printed); on_ref as for LinePrinter.
template <typename OnRef = NoRef>
SHAPEKIT_INLINE void PrintFields(toolkit::BinaryReader& input, toolkit::FieldWriter& line,
                                 const formats::RecordKind& kind, const RecordReading& reading,
                                 OnRef on_ref = {}) {
  LinePrinter<OnRef> out{line, on_ref};
  RecordReader<LinePrinter<OnRef>> reader{input,
                                          out,
                                          kind.keyword,
                                          reading.offset,
                                          reading.scaler,
                                          reading.invalid,
                                          reading.past_the_end == PastTheEnd::Stops};
  formats::WalkRecord(kind, reader);
}

}  // namespace readers
