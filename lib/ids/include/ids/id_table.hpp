#pragma once
// The ID offset table: the map from a record's ID (the number after its
// keyword in a definition file) to the record's new offset from the record
// base of the 3DO file being written.
//
// In a run the table is the slot file offsets.tmp that slotfill makes:
// 3,200,000 little-endian 32-bit slots, slot n belonging to ID n, -1 meaning
// that nothing is registered under that ID. The driver makes the file and
// maps it into memory (ids/made_slot_file.hpp), so a registration or a
// lookup is a load or store, not a system call. The tests and the fuzzers
// keep a table in memory instead, which holds only the IDs registered.
//
// The table knows IDs and offsets only: reading them from the text, the
// references that name no record and the stops belong to the writers
// (writers/id_fields.hpp).
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <unordered_map>

namespace ids {

inline constexpr std::int32_t kSlotCount = 3200000;
inline constexpr std::int64_t kSlotFileSize = 4LL * kSlotCount;
inline constexpr const char* kSlotFileName = "offsets.tmp";
inline constexpr std::int32_t kEmptySlot = -1;

class IdTable {
 public:
  // The table kept in the bytes of a slot file, kSlotFileSize of them, which
  // must outlive it. What they hold is the table's content.
  static IdTable InSlots(std::span<std::uint8_t> slots);
  // A table in memory only, with nothing registered.
  static IdTable InMemory();

  // True when `id` has a slot: 0 to kSlotCount - 1.
  static bool HasSlot(std::int32_t id) { return id >= 0 && id < kSlotCount; }

  // Registers `id` (which must have a slot) at `offset`, replacing what was
  // registered under it before; returns that earlier offset, if any.
  std::optional<std::int32_t> Register(std::int32_t id, std::int32_t offset) {
    const std::int32_t earlier = Slot(id);
    if (slots_.empty()) {
      memory_[id] = offset;
    } else {
      const auto u = static_cast<std::uint32_t>(offset);
      const std::uint8_t bytes[4] = {
          static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
          static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
      std::memcpy(slots_.data() + 4 * static_cast<std::size_t>(id), bytes, 4);
    }
    if (earlier == kEmptySlot) return std::nullopt;
    return earlier;
  }
  // The offset registered under `id`; nothing when none is, or when the ID
  // has no slot.
  std::optional<std::int32_t> Find(std::int32_t id) const {
    if (!HasSlot(id)) return std::nullopt;
    const std::int32_t offset = Slot(id);
    if (offset == kEmptySlot) return std::nullopt;
    return offset;
  }

 private:
  IdTable() = default;
  // Every lookup and registration goes through here, so it stays inline.
  std::int32_t Slot(std::int32_t id) const {
    if (slots_.empty()) return SlotInMemory(id);
    const std::uint8_t* p = slots_.data() + 4 * static_cast<std::size_t>(id);
    return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
  }
  std::int32_t SlotInMemory(std::int32_t id) const;

  std::span<std::uint8_t> slots_;                          // the slot file's bytes
  std::unordered_map<std::int32_t, std::int32_t> memory_;  // or the IDs registered
};

}  // namespace ids
