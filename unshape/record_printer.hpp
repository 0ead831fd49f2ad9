#pragma once
// Printing a record of any variant from its description: the line head
// (keyword and ID), then every field in file order, longs as "%12ld" and ints
// as "%12d". A record whose fields run past the end of the file is not
// printed with made-up zeros: the run stops and says where it began.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/record_kind.hpp"
#include "toolkit/fatal.hpp"
#include "toolkit/number_format.hpp"
#include "unshape/conversion.hpp"

namespace unshape {

inline constexpr int kFieldWidth = 12;

// "F01" and the ID right-aligned in `id_width` columns, after one blank.
inline void PrintHead(toolkit::FieldWriter& line, std::string_view keyword, std::int64_t id,
                      int id_width) {
  line.Reserve(1, id_width, keyword.size() + 1);
  line.Text(keyword);
  line.Text(" ");
  line.Field(id, id_width);
}
inline void PrintHead(toolkit::TextWriter& out, std::string_view keyword, std::int64_t id,
                      int id_width) {
  toolkit::FieldWriter line(out.Buffer());
  PrintHead(line, keyword, id, id_width);
}

// "Unexpected end of file in <what> at <offset>" at the reader's status position.
[[noreturn]] void StopTruncated(int column, int row, std::string_view what, std::int64_t offset);

// "FIL " and a needed file's name, right-aligned in 8 columns. reshape reads
// the name back as one word, so a name that holds a separator (blank, tab,
// line break, vertical tab, form feed) or a Ctrl-Z (which ends a definition
// file) would come back as something else, and could turn the rest of the
// file into other records or cut it off; an empty name, written as blanks,
// makes reshape take the next word as the name. When the conversion's text
// must read back, such a name stops the run at the reader's status
// position, with the name's offset (an empty one only when `refuse_empty`).
// Otherwise the name is written as it is, with a warning that names its
// offset and what it holds.
void PrintFileName(Conversion& c, std::string_view name, int column, int row, std::int64_t offset,
                   bool refuse_empty = false);

// Stops unless `fields` fields of `bytes_each` bytes lie before the end.
inline void RequireFields(const Conversion& c, std::int64_t fields, int bytes_each, int column,
                          int row, std::string_view what, std::int64_t offset) {
  if (fields > 0 && !c.input.Has(fields * bytes_each)) StopTruncated(column, row, what, offset);
}

// One field of the input: a long, or an int (sign-extended).
inline std::int32_t ReadField(Conversion& c, formats::Field role) {
  return role == formats::Field::Int ? c.input.ReadInt() : c.input.ReadLong();
}

inline std::int32_t PrintField(Conversion& c, formats::Field role) {
  const std::int32_t v = ReadField(c, role);
  toolkit::AppendField(c.flavor.Buffer(), v, kFieldWidth);
  return v;
}

inline int FieldBytes(formats::Field role) {
  return role == formats::Field::Int ? 2 : 4;
}

// Reads and prints the fixed part of `kind`; returns its last field (the
// count, for kinds with a tail).
inline std::int32_t PrintFixed(Conversion& c, toolkit::FieldWriter& line,
                               const formats::RecordKind& kind, int column, int row,
                               std::int64_t offset) {
  RequireFields(c, kind.fixed_size, 4, column, row, kind.keyword, offset);
  line.Reserve(kind.fixed_size, kFieldWidth);
  std::int32_t last = 0;
  for (std::uint8_t i = 0; i < kind.fixed_size; ++i) {
    last = ReadField(c, kind.fixed[i]);
    line.Field(last, kFieldWidth);
  }
  return last;
}
inline std::int32_t PrintFixed(Conversion& c, const formats::RecordKind& kind, int column, int row,
                               std::int64_t offset) {
  toolkit::FieldWriter line(c.flavor.Buffer());
  return PrintFixed(c, line, kind, column, row, offset);
}

// Reads and prints the tail of `kind` for `count`; on_ref(value) is called
// for every reference of the tail after it is printed (it must not write to
// the flavor file itself). The number of fields is taken exactly, not
// wrapped to 32 bits: a result of 0 or less means no tail, and a count whose
// fields cannot all be in the file stops the run.
template <typename OnRef>
void PrintTail(Conversion& c, toolkit::FieldWriter& line, const formats::RecordKind& kind,
               std::int32_t count, int column, int row, std::int64_t offset, OnRef&& on_ref) {
  if (!kind.HasTail()) return;
  const std::int64_t n = kind.TailFields(count);
  if (n <= 0) return;
  RequireFields(c, n, 4, column, row, kind.keyword, offset);
  const std::uint8_t g = kind.tail.group_size;
  // Room is taken for a batch of fields at a time, so that a long list does
  // not need room for all of it at once.
  constexpr std::int64_t kBatch = 256;
  std::uint32_t slot = 0;  // the field's place in its group
  for (std::int64_t done = 0; done < n;) {
    const std::int64_t batch = std::min(n - done, kBatch);
    line.Reserve(static_cast<std::size_t>(batch), kFieldWidth);
    for (std::int64_t i = 0; i < batch; ++i) {
      const formats::Field role = kind.tail.group[slot];
      slot = slot + 1 == g ? 0 : slot + 1;
      const std::int32_t v = ReadField(c, role);
      line.Field(v, kFieldWidth);
      if (role == formats::Field::Ref) on_ref(v);
    }
    done += batch;
  }
}
template <typename OnRef>
void PrintTail(Conversion& c, const formats::RecordKind& kind, std::int32_t count, int column,
               int row, std::int64_t offset, OnRef&& on_ref) {
  toolkit::FieldWriter line(c.flavor.Buffer());
  PrintTail(c, line, kind, count, column, row, offset, on_ref);
}

inline void NoRefAction(std::int32_t) {}

}  // namespace unshape
