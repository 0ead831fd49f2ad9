/*
 * Ties the IDs and references read from a definition file to the table: RegisterId enters a
 * record's offset and NewOffset looks it up, so a record must be registered before a reference to
 * it is translated, or the run stops.
 */
#include "reshape/id_fields.hpp"

#include <string>

#include "toolkit/fatal.hpp"
#include "toolkit/number_format.hpp"

namespace reshape {
namespace {

[[noreturn]] void Stop(const toolkit::TextReader& text, std::string message, std::int32_t v) {
  toolkit::AppendNumber(message, v, 0);
  toolkit::QuickEnd(text.status_column(), text.status_row(), std::move(message), text.Where());
}

}  // namespace

std::int32_t RegisterId(IdTable& table, toolkit::TextReader& text, std::int32_t offset,
                        std::optional<std::int32_t>* earlier) {
  const std::int32_t id = text.ReadLong();
  // Checked before Register, which turns the ID into a slot position without testing its range.
  if (!IdTable::HasSlot(id)) Stop(text, "Invalid ID = ", id);
  const auto before = table.Register(id, offset);
  if (earlier != nullptr) *earlier = before;
  return id;
}

std::int32_t NewOffset(const IdTable& table, std::int32_t ref, const toolkit::TextReader& text) {
  if (ref == 0 || ref == -1) return ref;
  const auto offset = table.Find(ref);
  if (!offset) Stop(text, "Invalid reference to ID = ", ref);
  return *offset;
}

}  // namespace reshape
