#include "formats/n2_records.hpp"

#include <array>

namespace formats::n2 {
namespace {

using namespace roles;

// F02: a, a value, the count n; then n values; 2n ints when a > 0; n more
// values when a is 3.
Runs F02Body(std::span<const std::int32_t> fixed) {
  const std::int32_t a = fixed[0];
  const std::int64_t n = fixed[2];
  return Runs{{Run{V, n}, Run{I, a > 0 ? 2 * n : 0}, Run{V, a == 3 ? n : 0}}, 3};
}

// F05: a ref, the ints mode and k, then the fields of the mode.
Runs F05Body(std::span<const std::int32_t> fixed) {
  Field role = Field::Value;
  std::int32_t count = 0;
  if (!F05ModePart(static_cast<std::int16_t>(fixed[1]), static_cast<std::int16_t>(fixed[2]), role,
                   count)) {
    return Runs{{}, 0, false};
  }
  return Runs{{Run{FieldSpec{role}, count}}, 1};
}

// Kinds 1, 18, 19 and 20 have no known fields: their line holds the keyword
// and the ID, so that they and the references to them survive.
constexpr std::array<RecordKind, 21> kKinds = {{
    {.code = 1, .keyword = "F01", .fixed = {}},
    {.code = 2, .keyword = "F02", .fixed = {V, V, C}, .body = F02Body},
    {.code = 3, .keyword = "F03", .fixed = {V, V, V}},
    {.code = 4, .keyword = "F04", .fixed = {C}, .tail = {.group = {R}}},
    {.code = 5, .keyword = "F05", .fixed = {R, I, I}, .body = F05Body},
    {.code = 6, .keyword = "F06", .fixed = {V, V, V, V, V, R}},
    {.code = 7, .keyword = "F07", .fixed = {V, V, V, V, V, R, R}},
    {.code = 8, .keyword = "F08", .fixed = {V, V, V, V, V, R, R, R, R}},
    {.code = 9, .keyword = "F09", .fixed = {V, V, V, V, V, R, R, R}},
    {.code = 10, .keyword = "F10", .fixed = {V, V, V, V, V, R, R, R}},
    {.code = 11, .keyword = "F11", .fixed = {V, V, V, V, V, R, R}},
    {.code = 12, .keyword = "F12", .fixed = {R, C}, .tail = {.group = {R}}},
    {.code = 13, .keyword = "F13", .fixed = {V, V, V, V, V, V, V, R}},
    {.code = 14, .keyword = "F14", .fixed = {V, V}},
    {.code = 15, .keyword = "F15", .fixed = {V, V, V, V}},
    {.code = 16, .keyword = "F16", .fixed = {C}, .tail = {.group = {V}}},
    {.code = 17, .keyword = "F17", .fixed = {V, V, V, C}, .tail = {.group = {V, R}}},
    {.code = 18, .keyword = "F18", .fixed = {}},
    {.code = 19, .keyword = "F19", .fixed = {}},
    {.code = 20, .keyword = "F20", .fixed = {}},
    {.code = 21, .keyword = "F21", .fixed = {V, V, V, V, V}},
}};

}  // namespace

const Variant kVariant{.kinds = kKinds, .line = grammar::kN2Record};

bool F05ModePart(std::int16_t mode, std::int16_t k, Field& role, std::int32_t& count) {
  switch (mode) {
    case 0:
      role = Field::Int;
      count = static_cast<std::int32_t>(k) + 1;
      return true;
    case 1:
    case 4:
      role = Field::Value;
      count = 1;
      return true;
    case 5:
      role = Field::Value;
      count = 2;
      return true;
    default:
      return false;
  }
}

const RecordKind* FlavorByCode(std::int32_t code) {
  const auto n = static_cast<std::uint32_t>(code) - 1u;
  return n < kKinds.size() ? &kKinds[n] : nullptr;
}

}  // namespace formats::n2
