/*
 * Holds the GP flavors as a constant table, published through kVariant together with the ID width.
 * The one length the table cannot express, that of F05, comes from SelectorFields.
 */
#include "formats/gp_records.hpp"

#include <array>

namespace formats::gp {
namespace {

constexpr Field V = Field::Value;
constexpr Field C = Field::Count;

// Values repeated `factor` times per unit of the count.
constexpr Tail Times(std::uint8_t factor) {
  // The group is filled to its full five slots, but only the first `factor` are used, so the
  // factor must not exceed 5. With Times(3), a count of 5 gives 15 tail values.
  return Tail{0, factor, {V, V, V, V, V}};
}

// Codes have gaps and jump from 33 to 2075, so a row's position says nothing about its code. A
// Count must be the last fixed field: F0F with count 2 has 15 + 2 * 4 = 23 fields.
constexpr std::array<RecordKind, 32> kKinds = {{
    {3, "F03", 5, {V, V, V, V, V}, {}},
    {4, "F04", 1, {C}, Times(1)},
    {5, "F05", 2, {V, V}, {}, Special::GPSelector},
    {6, "F06", 2, {V, V}, {}},
    {7, "F07", 3, {V, V, V}, {}},
    {8, "F08", 5, {V, V, V, V, V}, {}},
    {9, "F09", 4, {V, V, V, V}, {}},
    {10, "F0A", 4, {V, V, V, V}, {}},
    {11, "F0B", 3, {V, V, V}, {}},
    {13, "F0D", 8, {V, V, V, V, V, V, V, V}, {}},
    {14, "F0E", 2, {V, V}, {}},
    {15, "F0F", 15, {V, V, V, V, V, V, V, V, V, V, V, V, V, V, C}, Times(4)},
    {16, "F10", 1, {C}, Times(1)},
    {17, "F11", 4, {V, V, V, C}, Times(2)},
    {19, "F13", 8, {V, V, V, V, V, V, V, V}, {}},
    {20, "F14", 2, {V, V}, {}},
    {22, "F16", 8, {V, V, V, V, V, V, V, V}, {}},
    {23, "F17", 1, {C}, Times(1)},
    {25, "F19", 9, {V, V, V, V, V, V, V, V, V}, {}},
    {29, "F1D", 2, {V, C}, Times(2)},
    {30, "F1E", 2, {V, C}, Times(3)},
    {31, "F1F", 3, {V, V, C}, Times(3)},
    {32, "F20", 3, {V, V, C}, Times(4)},
    {33, "F21", 3, {V, V, C}, Times(4)},
    {2075, "F75", 2, {V, C}, Times(1)},
    {2076, "F76", 2, {V, C}, Times(2)},
    {2077, "F77", 2, {V, C}, Times(2)},
    {2078, "F78", 2, {V, C}, Times(3)},
    {2079, "F79", 3, {V, V, C}, Times(3)},
    {2080, "F80", 3, {V, V, C}, Times(4)},
    {2081, "F81", 3, {V, V, C}, Times(4)},
    {2082, "F82", 3, {V, V, C}, Times(5)},
}};

}  // namespace

const Variant kVariant{kKinds, kIdWidth};

// 0 doubles as the answer for an invalid selector, as no valid one has zero fields.
int SelectorFields(std::int32_t k) {
  switch (k) {
    case 1:
    case 4:
    case 32:
      return 1;
    case 5:
    case 8:
      return 2;
    case 12:
      return 3;
    case 13:
    case 17:
      return 4;
    default:
      return 0;
  }
}

}  // namespace formats::gp
