#pragma once
// Writing a record's fields from its description: each field is read from
// the definition text as a whole decimal number and written in its binary
// width; a reference is written as the new offset of the record it names.
// The N1 and the N2 writer share these, so both follow the same tables as
// the readers.
#include <cstdint>

#include "formats/record_kind.hpp"
#include "reshape/id_fields.hpp"
#include "reshape/id_table.hpp"
#include "toolkit/binary_writer.hpp"
#include "toolkit/text_reader.hpp"

namespace reshape {

struct FieldWriter {
  toolkit::BinaryWriter& out;
  toolkit::TextReader& text;
  IdTable& table;

  // One field of the given role; returns what was written (the count, for
  // a count; the new offset, for a reference).
  std::int32_t Field(formats::Field role) {
    switch (role) {
      case formats::Field::Int: {
        const std::int16_t v = text.ReadInt();
        out.WriteInt(v);
        return v;
      }
      case formats::Field::Ref: {
        const std::int32_t offset = ReadReference(table, text);
        out.WriteLong(offset);
        return offset;
      }
      case formats::Field::Value:
      case formats::Field::Count:
        break;
    }
    const std::int32_t v = text.ReadLong();
    out.WriteLong(v);
    return v;
  }

  // `n` fields of one role (none when n is 0 or less).
  void Repeated(formats::Field role, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i)
      Field(role);
  }

  // The fixed part of a kind; returns its last field (the count, for kinds
  // with a tail).
  std::int32_t Fixed(const formats::RecordKind& kind) {
    std::int32_t last = 0;
    for (std::uint8_t i = 0; i < kind.fixed_size; ++i)
      last = Field(kind.fixed[i]);
    return last;
  }

  // The counted tail of a kind for its count. The number of fields is taken
  // exactly, as the readers take it: a huge count asks for that many
  // numbers, and the text runs out of them. `on_ref` gets the new offset of
  // every reference of the tail.
  template <class OnRef>
  void Tail(const formats::RecordKind& kind, std::int32_t count, OnRef on_ref) {
    if (!kind.HasTail()) return;
    const std::int64_t n = kind.TailFields(count);
    const std::uint8_t g = kind.tail.group_size;
    for (std::int64_t i = 0; i < n; ++i) {
      const formats::Field role = kind.tail.group[static_cast<std::size_t>(i % g)];
      const std::int32_t v = Field(role);
      if (role == formats::Field::Ref) on_ref(v);
    }
  }
  void Tail(const formats::RecordKind& kind, std::int32_t count) {
    Tail(kind, count, [](std::int32_t) {});
  }
};

}  // namespace reshape
