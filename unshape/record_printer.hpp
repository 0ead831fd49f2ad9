#pragma once
// Printing a record of any variant from its description: the line head
// (keyword and ID), then every field in file order, longs as "%12ld" and ints
// as "%12d". A record whose fields run past the end of the file is not
// printed with made-up zeros: the run stops and says where it began.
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
inline void PrintHead(toolkit::TextWriter& out, std::string_view keyword, std::int64_t id,
                      int id_width) {
  auto& line = out.Buffer();
  line.append(keyword);
  line.push_back(' ');
  toolkit::AppendField(line, id, id_width);
}

// "Unexpected end of file in <what> at <offset>" at the reader's status position.
[[noreturn]] void StopTruncated(int column, int row, std::string_view what, std::int64_t offset);

// Stops unless `fields` fields of `bytes_each` bytes lie before the end.
inline void RequireFields(const Conversion& c, std::int64_t fields, int bytes_each, int column,
                          int row, std::string_view what, std::int64_t offset) {
  if (fields > 0 && !c.input.Has(fields * bytes_each)) StopTruncated(column, row, what, offset);
}

inline std::int32_t PrintLong(Conversion& c) {
  const std::int32_t v = c.input.ReadLong();
  toolkit::AppendField(c.flavor.Buffer(), v, kFieldWidth);
  return v;
}

inline std::int32_t PrintField(Conversion& c, formats::Field role) {
  if (role == formats::Field::Int) {
    const std::int16_t v = c.input.ReadInt();
    toolkit::AppendField(c.flavor.Buffer(), v, kFieldWidth);
    return v;
  }
  return PrintLong(c);
}

inline int FieldBytes(formats::Field role) {
  return role == formats::Field::Int ? 2 : 4;
}

// Reads and prints the fixed part of `kind`; returns its last field (the
// count, for kinds with a tail).
inline std::int32_t PrintFixed(Conversion& c, const formats::RecordKind& kind, int column, int row,
                               std::int64_t offset) {
  RequireFields(c, kind.fixed_size, 4, column, row, kind.keyword, offset);
  std::int32_t last = 0;
  for (std::uint8_t i = 0; i < kind.fixed_size; ++i)
    last = PrintField(c, kind.fixed[i]);
  return last;
}

// Reads and prints the tail of `kind` for `count`; on_ref(value) is called
// for every reference of the tail after it is printed. The number of fields
// is taken exactly, not wrapped to 32 bits: a result of 0 or less means no
// tail, and a count whose fields cannot all be in the file stops the run.
template <typename OnRef>
void PrintTail(Conversion& c, const formats::RecordKind& kind, std::int32_t count, int column,
               int row, std::int64_t offset, OnRef&& on_ref) {
  if (!kind.HasTail()) return;
  const std::int64_t n = kind.TailFields(count);
  if (n <= 0) return;
  RequireFields(c, n, 4, column, row, kind.keyword, offset);
  const std::uint8_t g = kind.tail.group_size;
  for (std::int64_t i = 0; i < n; ++i) {
    const formats::Field role = kind.tail.group[static_cast<std::size_t>(i % g)];
    const std::int32_t v = PrintField(c, role);
    if (role == formats::Field::Ref) on_ref(v);
  }
}

inline void NoRefAction(std::int32_t) {}

}  // namespace unshape
