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

#include "binary/binary_writer.hpp"
#include "formats/record_walker.hpp"
#include "ids/id_table.hpp"
#include "stop/fatal.hpp"
#include "text/text_reader.hpp"
#include "writers/id_fields.hpp"
#include "writers/read_back_check.hpp"

namespace writers {

struct RecordWriter {
  toolkit::BinaryWriter& out;
  toolkit::TextReader& text;
  ids::IdTable& table;
  // The message for a fixed part whose values name no layout.
  std::string_view invalid = {};
  // N1 F13: the keyword that closed the chain, for the flavor loop to take
  // next (empty when a comment line closed it).
  std::string_view closed_by = {};
  std::string_view chain_word = {};
  // What reshape notes to warn of text that will not come back as it was
  // written (null: nothing is noted).
  ReadBackCheck* read_back = nullptr;
  // The record is a vertex record: its coordinates and V02 numbers are noted.
  bool vertex_record = false;
  bool have_first = false;  // V02: the first int has been read, where its word began
  std::int16_t first_number = 0;
  std::size_t first_at = 0;

  // The number of fields of a count is taken exactly, as the readers take
  // it: a huge count asks for that many numbers, and the text runs out of them.
  SHAPEKIT_INLINE void Need(std::int64_t, std::int64_t) {}
  SHAPEKIT_INLINE void Room(std::size_t) {}

  // One field; returns what was written (the count, for a count; the new
  // offset, for a reference).
  SHAPEKIT_INLINE std::int32_t Field(const formats::FieldAt& at) {
    const formats::Field role = at.field.role;
    if (role < formats::Field::Ref) [[likely]] {  // a value or a count
      if (at.part == formats::Part::Chain) return ChainField(at);
      const std::int32_t v = text.ReadLong();
      out.WriteLong(v);
      if (vertex_record && read_back != nullptr) read_back->Coordinate(v);
      return v;
    }
    if (role == formats::Field::Ref) {
      if (at.part == formats::Part::Chain) return ChainField(at);
      const std::int32_t offset = ReadReference(table, text);
      out.WriteLong(offset);
      // The references of F01, F02 and F11 tails are how unshape finds the
      // vertex records, so those are noted.
      if (read_back != nullptr && at.part == formats::Part::Tail &&
          at.use != formats::VertexUse::None) {
        read_back->Named(offset);
      }
      return offset;
    }
    if (role == formats::Field::Int) {
      const std::int16_t v = text.ReadInt();
      out.WriteInt(v);
      if (vertex_record && read_back != nullptr) NoteNumber(v);
      return v;
    }
    out.WriteLong(0);  // a zero long
    return 0;
  }

  // A run of values: each read as ReadLong reads it (a stop names the same
  // word and place) and noted while its word is the last one read, then all
  // written at once.
  SHAPEKIT_INLINE void Values(std::span<const formats::FieldSpec>, std::span<std::int32_t> values) {
    const bool note = vertex_record && read_back != nullptr;
    for (std::int32_t& v : values) {
      v = text.ReadLong();
      if (note) read_back->Coordinate(v);
    }
    out.WriteLongs(values);
  }

  // V02's two ints, noted as a pair.
  void NoteNumber(std::int16_t v) {
    if (!have_first) {
      have_first = true;
      first_number = v;
      first_at = text.WordStart();
      return;
    }
    read_back->V02Numbers(first_number, v, first_at);
    have_first = false;
  }

  [[noreturn]] void Invalid(const formats::RecordKind&, std::span<const std::int32_t>) {
    toolkit::StopRun(std::string(invalid), text.Where());
  }

  // N1 F13: a reference, then value and reference in turn for as long as
  // the word after a reference is not a keyword. The chain is closed by the
  // next flavor's keyword, by a comment line or by the end of the text.
  bool ChainGoesOn(const formats::FieldAt& next);
  std::int32_t ChainField(const formats::FieldAt& at);
  [[noreturn]] void StopChain() const;
};

// Writes one record of `kind` (its ID and code already written).
inline void WriteRecord(const formats::RecordKind& kind, RecordWriter& writer) {
  formats::WalkRecord(kind, writer);
}

}  // namespace writers
