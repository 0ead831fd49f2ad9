#pragma once
// The vertex reference list of the N1 reader: the IDs of the vertex records
// and empty records that the flavors refer to, each with its kind, in the
// order in which they were first met. An ID occurs once; lookup is constant
// time and the list grows as needed.
//
// The index from ID to place is an open-addressing hash table of (ID, place)
// pairs in one flat array: every polygon corner is looked up, so a lookup
// must cost one or two probes of adjacent memory, not a node allocation.
#include <cstdint>
#include <vector>

namespace unshape {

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

  // Adds the ID, or updates it: a V01 becomes whatever it is registered as
  // later; an Empty or V02 entry never changes. The place in the list stays.
  void Register(std::int32_t id, VertexKind kind);

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Slot {
    std::int32_t id;
    std::uint32_t place;  // place in entries_ + 1; 0: the slot is free
  };
  void Grow();

  std::vector<Entry> entries_;
  std::vector<Slot> slots_;  // a power of two in size, at most three quarters full
};

}  // namespace unshape
