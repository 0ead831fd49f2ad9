/*
 * Describes the N2 flavors in a table ordered by code from 1 without gaps, which FlavorByCode
 * indexes directly. F05ModePart supplies the part of F05 that depends on its mode and so has no
 * place in the table.
 */
#include "formats/n2_records.hpp"

#include <array>

namespace formats::n2 {
namespace {

constexpr Field V = Field::Value;
constexpr Field C = Field::Count;
constexpr Field R = Field::Ref;

// F02 ends in a Count yet has an empty tail, so HasTail is false for it; its layout follows from
// its Special value.
constexpr std::array<RecordKind, 21> kKinds = {{
    {1, "F01", 0, {}, {}, Special::NoBody},
    {2, "F02", 3, {V, V, C}, {}, Special::N2Flav02},
    {3, "F03", 3, {V, V, V}, {}},
    {4, "F04", 1, {C}, Tail{0, 1, {R}}},
    {5, "F05", 1, {R}, {}, Special::N2Flav05},
    {6, "F06", 6, {V, V, V, V, V, R}, {}},
    {7, "F07", 7, {V, V, V, V, V, R, R}, {}},
    {8, "F08", 9, {V, V, V, V, V, R, R, R, R}, {}},
    {9, "F09", 8, {V, V, V, V, V, R, R, R}, {}},
    {10, "F10", 8, {V, V, V, V, V, R, R, R}, {}},
    {11, "F11", 7, {V, V, V, V, V, R, R}, {}},
    {12, "F12", 2, {R, C}, Tail{0, 1, {R}}},
    {13, "F13", 8, {V, V, V, V, V, V, V, R}, {}},
    {14, "F14", 2, {V, V}, {}},
    {15, "F15", 4, {V, V, V, V}, {}},
    {16, "F16", 1, {C}, Tail{0, 1, {V}}},
    {17, "F17", 4, {V, V, V, C}, Tail{0, 2, {V, R}}},
    {18, "F18", 0, {}, {}, Special::NoBody},
    {19, "F19", 0, {}, {}, Special::NoBody},
    {20, "F20", 0, {}, {}, Special::NoBody},
    {21, "F21", 5, {V, V, V, V, V}, {}},
}};

}  // namespace

const Variant kVariant{kKinds, kIdWidth};

// Returns false for an unknown mode and leaves both outputs untouched. Only mode 0 uses k: 3 gives
// four ints, and -1 gives none.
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

// Code 0 wraps to 0xFFFFFFFF and negative codes also become large, so the single bound check
// covers them.
const RecordKind* FlavorByCode(std::int32_t code) {
  const auto n = static_cast<std::uint32_t>(code) - 1u;
  return n < kKinds.size() ? &kKinds[n] : nullptr;
}

}  // namespace formats::n2
