#pragma once
// Writing a record's fields from its description: each field is read from
// the definition text as a whole decimal number and written in its binary
// width; a reference is written as the new offset of the record it names; a
// zero long is written without being read. The N1 and the N2 writer share
// this visitor of formats::WalkRecord, so both follow the same descriptions
// as the readers.
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/record_walker.hpp"
#include "reshape/id_table.hpp"
#include "toolkit/binary_writer.hpp"
#include "toolkit/fatal.hpp"
#include "toolkit/text_reader.hpp"

namespace reshape {

struct RecordWriter {
  toolkit::BinaryWriter& out;
  toolkit::TextReader& text;
  IdTable& table;
  // The message for a fixed part whose values name no layout.
  std::string_view invalid = {};
  // N1 F13: the keyword that closed the chain, for the flavor loop to take
  // next (empty when a comment line closed it).
  std::string_view closed_by = {};
  std::string_view chain_word = {};

  // The number of fields of a count is taken exactly, as the readers take
  // it: a huge count asks for that many numbers, and the text runs out of them.
  void Need(std::int64_t, std::int64_t) {}
  void Room(std::size_t) {}

  std::int32_t Field(const formats::FieldAt& at) {
    if (at.part == formats::Part::Chain) return ChainField(at);
    switch (at.field.role) {
      case formats::Field::Int: {
        const std::int16_t v = text.ReadInt();
        out.WriteInt(v);
        return v;
      }
      case formats::Field::Ref:
        table.ReadOffset(out, text);
        return 0;
      case formats::Field::Zero:
        out.WriteLong(0);
        return 0;
      default:
        break;
    }
    const std::int32_t v = text.ReadLong();
    out.WriteLong(v);
    return v;
  }

  [[noreturn]] void Invalid(const formats::RecordKind&, std::span<const std::int32_t>) {
    toolkit::QuickEnd(text.status_column(), text.status_row(), std::string(invalid), text.Where());
  }

  // N1 F13: a reference, then value and reference in turn for as long as
  // the word after a reference is not a keyword. The chain is closed by the
  // next flavor's keyword or by a comment line.
  bool ChainGoesOn(const formats::FieldAt& next);
  std::int32_t ChainField(const formats::FieldAt& at);
  [[noreturn]] void StopChain() const;
};

// Writes one record of `kind` (its ID and code already written).
inline void WriteRecord(const formats::RecordKind& kind, RecordWriter& writer) {
  formats::WalkRecord(kind, writer);
}

}  // namespace reshape
