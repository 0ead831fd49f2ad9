/*
 * Finds record kinds by linear search in table order, so the first match wins and an unknown code
 * or keyword gives nullptr.
 */
#include "formats/record_kind.hpp"

namespace formats {

const RecordKind* Variant::FindByCode(std::int32_t code) const {
  for (const auto& kind : kinds) {
    if (kind.code == code) return &kind;
  }
  return nullptr;
}

const RecordKind* Variant::FindByKeyword(std::string_view keyword) const {
  if (keyword.size() != 3) return nullptr;
  for (const auto& kind : kinds) {
    if (kind.keyword == keyword) return &kind;
  }
  return nullptr;
}

}  // namespace formats
