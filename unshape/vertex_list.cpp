#include "unshape/vertex_list.hpp"

namespace unshape {
namespace {

// Fibonacci hashing: IDs are byte offsets, often multiples of 4 or 20, and
// the multiplication spreads them over the top bits.
std::size_t Home(std::int32_t id, std::size_t mask) {
  const std::uint64_t h = static_cast<std::uint32_t>(id) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(h >> 32) & mask;
}

}  // namespace

void VertexList::Register(std::int32_t id, VertexKind kind) {
  if (4 * (entries_.size() + 1) > 3 * slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(id, mask);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.place == 0) {
      entries_.push_back({id, kind});
      slot = {id, static_cast<std::uint32_t>(entries_.size())};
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
  slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{0, 0});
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
