#pragma once
// The ID and reference fields of the definition text, read through the ID
// table: the writers' side of the table.
//
// A record's ID is read just before its first byte is written and
// registered at that byte's offset from the record base. A reference is
// written as the new offset of the record it names, which must stand before
// it (or be the record itself). The references 0 and -1 name no record and
// are written as they are.
#include <cstdint>
#include <optional>

#include "ids/id_table.hpp"
#include "text/text_reader.hpp"

namespace reshape {

// The stops, kept out of line: "Invalid ID = %ld" and "Invalid reference to
// ID = %ld", at the word `text` read last.
[[noreturn]] void StopInvalidId(const toolkit::TextReader& text, std::int32_t id);
[[noreturn]] void StopInvalidReference(const toolkit::TextReader& text, std::int32_t ref);
// The record with `id` would start at `offset`, past the table: unshape
// names each record of an object by its offset, so the object it gives back
// of this one would hold IDs that no build can take.
[[noreturn]] void StopBeyondTable(const toolkit::TextReader& text, std::int32_t id,
                                  std::int32_t offset);

// Reads an ID from `text` and registers it at `offset`; returns the ID. An
// ID without a slot stops with "Invalid ID = %ld", an offset without one
// (the record would start past the table) with StopBeyondTable. When `earlier` is given,
// it receives what was registered under the ID before (nothing for an ID
// not given before).
inline std::int32_t RegisterId(IdTable& table, toolkit::TextReader& text, std::int32_t offset,
                               std::optional<std::int32_t>* earlier = nullptr) {
  const std::int32_t id = text.ReadLong();
  if (!IdTable::HasSlot(id)) [[unlikely]]
    StopInvalidId(text, id);
  if (!IdTable::HasSlot(offset)) [[unlikely]]
    StopBeyondTable(text, id, offset);
  const auto before = table.Register(id, offset);
  if (earlier != nullptr) *earlier = before;
  return id;
}

// The new offset for a reference read from `text`: 0 and -1 as they are; an
// ID under which nothing is registered, or that has no slot, stops with
// "Invalid reference to ID = %ld".
inline std::int32_t NewOffset(const IdTable& table, std::int32_t ref,
                              const toolkit::TextReader& text) {
  if (ref == 0 || ref == -1) return ref;
  const auto offset = table.Find(ref);
  if (!offset) [[unlikely]]
    StopInvalidReference(text, ref);
  return *offset;
}

// Reads a reference from `text` and gives its new offset.
inline std::int32_t ReadReference(const IdTable& table, toolkit::TextReader& text) {
  const std::int32_t ref = text.ReadLong();
  return NewOffset(table, ref, text);
}

}  // namespace reshape
