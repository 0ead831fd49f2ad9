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
    {1, "F01", {}},
    {2, "F02", {V, V, C}, {}, F02Body},
    {3, "F03", {V, V, V}},
    {4, "F04", {C}, Tail{0, {R}}},
    {5, "F05", {R, I, I}, {}, F05Body},
    {6, "F06", {V, V, V, V, V, R}},
    {7, "F07", {V, V, V, V, V, R, R}},
    {8, "F08", {V, V, V, V, V, R, R, R, R}},
    {9, "F09", {V, V, V, V, V, R, R, R}},
    {10, "F10", {V, V, V, V, V, R, R, R}},
    {11, "F11", {V, V, V, V, V, R, R}},
    {12, "F12", {R, C}, Tail{0, {R}}},
    {13, "F13", {V, V, V, V, V, V, V, R}},
    {14, "F14", {V, V}},
    {15, "F15", {V, V, V, V}},
    {16, "F16", {C}, Tail{0, {V}}},
    {17, "F17", {V, V, V, C}, Tail{0, {V, R}}},
    {18, "F18", {}},
    {19, "F19", {}},
    {20, "F20", {}},
    {21, "F21", {V, V, V, V, V}},
}};

}  // namespace

const Variant kVariant{kKinds, kIdWidth};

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
