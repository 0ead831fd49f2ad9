#include "unshape/vertex_list.hpp"

namespace unshape {

void VertexList::Register(std::int32_t id, VertexKind kind) {
  const auto [it, added] = index_.try_emplace(id, static_cast<std::uint32_t>(entries_.size()));
  if (added) {
    entries_.push_back({id, kind});
    return;
  }
  Entry& entry = entries_[it->second];
  if (entry.kind == VertexKind::V01) entry.kind = kind;
}

}  // namespace unshape
