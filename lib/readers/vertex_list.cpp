#include "readers/vertex_list.hpp"

#include <memory>

namespace readers {
namespace {

// Fibonacci hashing for the IDs outside the area.
std::size_t Home(std::int32_t id, std::size_t mask) {
  const std::uint64_t h = static_cast<std::uint32_t>(id) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(h >> 32) & mask;
}

}  // namespace

VertexList::VertexList(std::int64_t area) {
  if (area <= 0) return;
  direct_size_ = static_cast<std::uint32_t>((area + 3) / 4);
  // Zeros written now, by the thread that makes the list: pages that are
  // read before they are written would each be copied on their first
  // write, with every processor that runs one of the program's threads
  // waiting for that.
  direct_ = std::make_unique<std::uint8_t[]>((direct_size_ + kPerByte - 1) / kPerByte);
  // Most records take 20 bytes of the area or more: room for an entry per
  // 32 bytes holds a plain object's entries, so that the list seldom moves
  // as it grows (the room becomes memory only where it is used).
  entries_.reserve(static_cast<std::size_t>(area / 32));
}

void VertexList::Register(std::int32_t id, VertexKind kind) {
  const auto u = static_cast<std::uint32_t>(id);
  const std::uint32_t i = u >> 2;
  if ((u & 3) != 0 || i >= direct_size_) {
    RegisterElsewhere(id, kind);
    return;
  }
  std::uint8_t& byte = direct_[i / kPerByte];
  const unsigned shift = ShiftOf(i);
  const unsigned known = (byte >> shift) & kMask;
  const auto mark = static_cast<unsigned>(static_cast<int>(kind) + 1) << shift;
  if (known == 0) {
    byte = static_cast<std::uint8_t>(byte | mark);
    entries_.push_back({id, kind});
  } else if (known == static_cast<int>(VertexKind::V01) + 1) {
    byte = static_cast<std::uint8_t>((byte & ~(kMask << shift)) | mark);
    stale_ = true;
  }
}

const std::vector<VertexList::Entry>& VertexList::entries() const {
  if (stale_) {
    for (Entry& e : entries_) {
      const auto u = static_cast<std::uint32_t>(e.id);
      const std::uint32_t i = u >> 2;
      if ((u & 3) != 0 || i >= direct_size_) continue;
      const unsigned known = (direct_[i / kPerByte] >> ShiftOf(i)) & kMask;
      e.kind = static_cast<VertexKind>(known - 1);
    }
    stale_ = false;
  }
  return entries_;
}

void VertexList::RegisterElsewhere(std::int32_t id, VertexKind kind) {
  if (4 * (elsewhere_ + 1) > 3 * slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(id, mask);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.place == 0) {
      entries_.push_back({id, kind});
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

}  // namespace readers
