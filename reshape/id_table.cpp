/*
 * Maps an ID to an offset, in the caller's slot bytes or, when slots_ is empty, in a hash map;
 * Register and Find both read through Slot.
 */
#include "reshape/id_table.hpp"

namespace reshape {

IdTable IdTable::InSlots(std::span<std::uint8_t> slots) {
  IdTable table;
  // The bytes are viewed, not copied: at least 12,800,000 of them must be there and outlive the
  // table.
  table.slots_ = slots.first(static_cast<std::size_t>(kSlotFileSize));
  return table;
}

IdTable IdTable::InMemory() {
  return IdTable();
}

std::int32_t IdTable::Slot(std::int32_t id) const {
  if (slots_.empty()) {
    const auto found = memory_.find(id);
    return found == memory_.end() ? kEmptySlot : found->second;
  }
  const std::uint8_t* p = slots_.data() + 4 * static_cast<std::size_t>(id);
  // Bytes 10 27 00 00 (hex) give 10000. The top byte is made unsigned first, because 0x80 or more
  // shifted by 24 overflows an int.
  return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}

std::optional<std::int32_t> IdTable::Register(std::int32_t id, std::int32_t offset) {
  // Read before the store overwrites it: a repeated ID keeps the later offset and returns the
  // earlier one.
  const std::int32_t earlier = Slot(id);
  if (slots_.empty()) {
    memory_[id] = offset;
  } else {
    std::uint8_t* p = slots_.data() + 4 * static_cast<std::size_t>(id);
    const auto u = static_cast<std::uint32_t>(offset);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
    p[2] = static_cast<std::uint8_t>(u >> 16);
    p[3] = static_cast<std::uint8_t>(u >> 24);
  }
  if (earlier == kEmptySlot) return std::nullopt;
  return earlier;
}

std::optional<std::int32_t> IdTable::Find(std::int32_t id) const {
  if (!HasSlot(id)) return std::nullopt;
  const std::int32_t offset = Slot(id);
  if (offset == kEmptySlot) return std::nullopt;
  return offset;
}

}  // namespace reshape
