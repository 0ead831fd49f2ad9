#pragma once
// The vertex reference list of the N1 reader: the IDs of the vertex records
// and empty records that the flavors refer to, each with its kind, in the
// order in which they were first met. An ID occurs once; lookup is constant
// time and the list grows as needed.
//
// Every polygon corner is looked up, so the lookup must stay in the cache.
// The records of a sound object lie at multiples of 4 inside its record
// area, and nearby corners have nearby IDs: those IDs are indexed directly,
// two bits per 4 bytes of the area. Any other ID (past the end of the file,
// negative, not a multiple of 4: a damaged object) goes to a small
// open-addressing table.
#include <cstdint>
#include <memory>
#include <vector>

namespace readers {

enum class VertexKind : std::int8_t {
  Empty = 0,  // an empty record, written as an F00 line
  V01 = 1,
  V02 = 2,
};

class VertexList {
 public:
  struct Entry {
    std::int32_t id;
    VertexKind kind;
  };

  // A list whose IDs are all looked up in the table (tests).
  VertexList() = default;
  // A list for an object whose record area holds `area` bytes.
  explicit VertexList(std::int64_t area);

  // Adds the ID, or updates it: a V01 becomes whatever it is registered as
  // later; an Empty or V02 entry never changes. The place in the list stays.
  void Register(std::int32_t id, VertexKind kind);

  // The entries in first-seen order, with their kinds as they are now.
  const std::vector<Entry>& entries() const;
  std::size_t size() const { return entries_.size(); }

 private:
  struct Slot {
    std::int32_t id;
    std::uint32_t place;  // place in entries_ + 1; 0: the slot is free
  };
  void RegisterElsewhere(std::int32_t id, VertexKind kind);
  void Grow();

  // The kinds of directly indexed entries live in direct_ only and are
  // copied into entries_ when the list is read.
  mutable std::vector<Entry> entries_;
  mutable bool stale_ = false;
  // Kind + 1 for ID 4 x i in bits kBits x (i % kPerByte) of byte
  // i / kPerByte, 0 while not registered.
  static constexpr unsigned kBits = 2;
  static constexpr unsigned kMask = (1u << kBits) - 1;
  static constexpr std::uint32_t kPerByte = 8 / kBits;
  static unsigned ShiftOf(std::uint32_t i) { return kBits * (i % kPerByte); }
  std::unique_ptr<std::uint8_t[]> direct_;
  std::uint32_t direct_size_ = 0;  // the IDs indexed directly
  std::vector<Slot> slots_;        // a power of two in size, at most three quarters full
  std::size_t elsewhere_ = 0;      // entries in slots_
};

}  // namespace readers
