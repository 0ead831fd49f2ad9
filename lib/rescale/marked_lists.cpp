#include "rescale/marked_lists.hpp"

#include <cmath>
#include <limits>

#include "binary/binary_reader.hpp"
#include "formats/n1_records.hpp"

namespace rescale {
namespace {

constexpr std::int32_t kFlav11 = formats::n1::kCodeBase + 11;
constexpr std::int32_t kFlav16 = formats::n1::kCodeBase + 16;

// Larger than any count times k can stay below 2^31 with, so that the
// product is formed without overflow and still refused.
constexpr std::int64_t kLargestFactor = std::int64_t{1} << 32;

bool NamesNothing(std::int32_t ref) {
  return ref == 0 || ref == -1;
}

}  // namespace

MarkedLists SearchF11(std::span<const std::uint8_t> object, std::int32_t record_base) {
  const toolkit::BinaryReader in(object);
  const auto at = [&](std::int64_t id, int field) {
    return in.LongAt(std::int64_t{record_base} + id + 4 * field);
  };
  // The list's first entry, when `id` names an F11 with at least one entry.
  const auto first_entry = [&](std::int32_t id) -> std::optional<std::int32_t> {
    if (at(id, 0) != kFlav11 || at(id, 1) < 1) return std::nullopt;
    const std::int32_t entry = at(id, 2);
    if (NamesNothing(entry)) return std::nullopt;
    return entry;
  };
  MarkedLists marked;
  const std::int32_t root = in.LongAt(formats::n1::kRootAt);
  const std::int32_t code = at(root, 0);
  if (code == kFlav16) {
    const std::int32_t list = at(root, 1);
    if (NamesNothing(list)) return marked;
    marked.first = list;
    marked.second = first_entry(list);
  } else if (code == kFlav11) {
    marked.first = root;
    marked.second = first_entry(root);
  }
  return marked;
}

std::int64_t ExpansionFactor(float shrink) {
  if (!(shrink > 1.0f)) return 1;
  if (shrink <= 2.0f) return 2;
  if (shrink <= 3.0f) return 3;
  const double k = std::ceil(static_cast<double>(shrink));
  return k >= static_cast<double>(kLargestFactor) ? kLargestFactor : static_cast<std::int64_t>(k);
}

writers::LengthenedLists Lengthened(const MarkedLists& marked, float shrink) {
  return {marked.first, marked.second, ExpansionFactor(shrink)};
}

}  // namespace rescale
