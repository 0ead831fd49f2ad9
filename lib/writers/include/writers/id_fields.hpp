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
#include <string_view>

#include "ids/id_table.hpp"
#include "text/text_reader.hpp"

namespace writers {

// The stops, kept out of line: "Invalid ID = %ld" and "Invalid reference to
// ID = %ld", at the word `where` names.
[[noreturn]] void StopInvalidId(toolkit::Location where, std::int32_t id);
[[noreturn]] void StopInvalidReference(toolkit::Location where, std::int32_t ref);
// The record `keyword` `id` would start at `offset`, past the table: unshape
// names each record of an object by its offset, so the object it gives back
// of this one would hold IDs that no build can take.
[[noreturn]] void StopBeyondTable(toolkit::Location where, std::string_view keyword,
                                  std::int32_t id, std::int32_t offset);

// Registers `id` at `offset`; returns what was registered under it before
// (nothing for an ID not given before). An ID without a slot stops with
// StopInvalidId, an offset without one (the record would start past the
// table) with StopBeyondTable; `where()` gives the place of the ID and
// `keyword()` the record's keyword, asked for only by a stop.
template <typename Where, typename Keyword>
SHAPEKIT_READER_INLINE std::optional<std::int32_t> RegisterAt(ids::IdTable& table, std::int32_t id,
                                                              std::int32_t offset, Where where,
                                                              Keyword keyword) {
  if (!ids::IdTable::HasSlot(id)) [[unlikely]]
    StopInvalidId(where(), id);
  if (!ids::IdTable::HasSlot(offset)) [[unlikely]]
    StopBeyondTable(where(), keyword(), id, offset);
  return table.Register(id, offset);
}

// The new offset for a reference: 0 and -1 as they are; an ID under which
// nothing is registered, or that has no slot, stops with "Invalid reference
// to ID = %ld" at `where()`.
template <typename Where>
SHAPEKIT_READER_INLINE std::int32_t NewOffsetAt(const ids::IdTable& table, std::int32_t ref,
                                                Where where) {
  if (ref == 0 || ref == -1) return ref;
  const auto offset = table.Find(ref);
  if (!offset) [[unlikely]]
    StopInvalidReference(where(), ref);
  return *offset;
}

// Reads an ID from `text` and registers it at `offset` (RegisterAt, the
// stops at the ID's word); returns the ID. When `earlier` is given, it
// receives what was registered under the ID before.
inline std::int32_t RegisterId(ids::IdTable& table, toolkit::TextReader& text, std::int32_t offset,
                               std::optional<std::int32_t>* earlier = nullptr) {
  const std::int32_t id = text.ReadLong();
  const auto before = RegisterAt(
      table, id, offset, [&] { return text.Where(); },
      [&] { return text.WordBefore(text.WordStart()); });
  if (earlier != nullptr) *earlier = before;
  return id;
}

// The new offset for a reference read from `text` (NewOffsetAt, the stop at
// its word).
inline std::int32_t NewOffset(const ids::IdTable& table, std::int32_t ref,
                              const toolkit::TextReader& text) {
  return NewOffsetAt(table, ref, [&] { return text.Where(); });
}

// Reads a reference from `text` and gives its new offset.
inline std::int32_t ReadReference(const ids::IdTable& table, toolkit::TextReader& text) {
  const std::int32_t ref = text.ReadLong();
  return NewOffset(table, ref, text);
}

}  // namespace writers
