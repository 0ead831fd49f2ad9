/*
 * Keeps one entry per vertex ID, in the order in which the IDs were first registered. IDs that are
 * multiples of 4 inside the area are looked up in a byte array, all others in a hash table with
 * linear probing. On both paths a later kind replaces V01, while any other kind stays. Kinds
 * changed in the byte array reach the entries only when entries() is called.
 */
#include "unshape/vertex_list.hpp"

#include <new>

namespace unshape {
namespace {

// Fibonacci hashing for the IDs outside the area.
std::size_t Home(std::int32_t id, std::size_t mask) {
  const std::uint64_t h = static_cast<std::uint32_t>(id) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(h >> 32) & mask;
}

}  // namespace

VertexList::VertexList(std::int64_t area) {
  if (area <= 0) return;
  // One byte serves four bytes of area, rounded up: an area of 10 gives 3 bytes, for the IDs 0, 4
  // and 8.
  const auto size = static_cast<std::size_t>((area + 3) / 4);
  direct_.reset(static_cast<std::uint8_t*>(std::calloc(size, 1)));
  if (!direct_) throw std::bad_alloc();
  direct_size_ = static_cast<std::uint32_t>(size);
}

void VertexList::Register(std::int32_t id, VertexKind kind) {
  const auto u = static_cast<std::uint32_t>(id);
  const std::uint32_t i = u >> 2;
  if ((u & 3) != 0 || i >= direct_size_) {
    RegisterElsewhere(id, kind);
    return;
  }
  std::uint8_t& known = direct_[i];
  if (known == 0) {
    // The kind is stored plus one, because the zero that calloc leaves means an ID not yet seen.
    known = static_cast<std::uint8_t>(static_cast<int>(kind) + 1);
    entries_.push_back({id, kind});
  } else if (known == static_cast<int>(VertexKind::V01) + 1) {
    known = static_cast<std::uint8_t>(static_cast<int>(kind) + 1);
    // The byte does not tell where the entry stands, so the entry keeps its old kind until
    // entries() copies the new one.
    stale_ = true;
  }
}

const std::vector<VertexList::Entry>& VertexList::entries() const {
  if (stale_) {
    for (Entry& e : entries_) {
      const auto u = static_cast<std::uint32_t>(e.id);
      if ((u & 3) == 0 && (u >> 2) < direct_size_)
        e.kind = static_cast<VertexKind>(direct_[u >> 2] - 1);
    }
    stale_ = false;
  }
  return entries_;
}

void VertexList::RegisterElsewhere(std::int32_t id, VertexKind kind) {
  // At most three quarters of the slots fill up, so probing always meets an empty one: 64 slots
  // take 48 IDs, and the 49th makes the table grow. An empty table grows at the first ID.
  if (4 * (elsewhere_ + 1) > 3 * slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(id, mask);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.place == 0) {
      entries_.push_back({id, kind});
      // The place counts from 1, since 0 marks an empty slot.
      slot = {id, static_cast<std::uint32_t>(entries_.size())};
      ++elsewhere_;
      return;
    }
    if (slot.id == id) {
      Entry& entry = entries_[slot.place - 1];
      if (entry.kind == VertexKind::V01) entry.kind = kind;
      return;
    }
  }
}

void VertexList::Grow() {
  std::vector<Slot> old = std::move(slots_);
  // Sizes start at 64 and double, staying powers of two as the mask requires.
  slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{0, 0});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.place == 0) continue;
    std::size_t i = Home(s.id, mask);
    while (slots_[i].place != 0)
      i = (i + 1) & mask;
    slots_[i] = s;
  }
}

}  // namespace unshape
