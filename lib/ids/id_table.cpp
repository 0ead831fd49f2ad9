/*
 * Builds a table over slot bytes or a map; an empty slots_ selects the map.
 */
#include "ids/id_table.hpp"

namespace ids {

IdTable IdTable::InSlots(std::span<std::uint8_t> slots) {
  IdTable table;
  // Fewer than kSlotFileSize bytes would break first()'s precondition.
  table.slots_ = slots.first(static_cast<std::size_t>(kSlotFileSize));
  return table;
}

IdTable IdTable::InMemory() {
  return IdTable();
}

std::int32_t IdTable::SlotInMemory(std::int32_t id) const {
  const auto found = memory_.find(id);
  // An unregistered ID reads as -1, like an unfilled slot.
  return found == memory_.end() ? kEmptySlot : found->second;
}

}  // namespace ids
