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
  // Every keyword has three characters, and the last two tell most apart:
  // compared one by one, they cost no call per kind.
  const char first = keyword[0], second = keyword[1], third = keyword[2];
  for (const auto& kind : kinds) {
    const std::string_view k = kind.keyword;
    if (k.size() == 3 && k[2] == third && k[1] == second && k[0] == first) return &kind;
  }
  return nullptr;
}

}  // namespace formats
