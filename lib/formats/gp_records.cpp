#include "formats/gp_records.hpp"

#include <array>

namespace formats::gp {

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

namespace {

using namespace roles;

// Values repeated `factor` times per unit of the count.
constexpr Tail Times(std::uint8_t factor) {
  Tail tail{};
  for (std::uint8_t i = 0; i < factor; ++i)
    tail.group.Add(V);
  return tail;
}

// F05: two longs, the second the selector K of how many longs follow.
Runs SelectorBody(std::span<const std::int32_t> fixed) {
  const int further = SelectorFields(fixed[1]);
  return Runs{{Run{V, further}}, 1, further != 0};
}

constexpr std::array<RecordKind, 32> kKinds = {{
    {3, "F03", {V, V, V, V, V}},
    {4, "F04", {C}, Times(1)},
    {5, "F05", {V, V}, {}, SelectorBody},
    {6, "F06", {V, V}},
    {7, "F07", {V, V, V}},
    {8, "F08", {V, V, V, V, V}},
    {9, "F09", {V, V, V, V}},
    {10, "F0A", {V, V, V, V}},
    {11, "F0B", {V, V, V}},
    {13, "F0D", {V, V, V, V, V, V, V, V}},
    {14, "F0E", {V, V}},
    {15, "F0F", {V, V, V, V, V, V, V, V, V, V, V, V, V, V, C}, Times(4)},
    {16, "F10", {C}, Times(1)},
    {17, "F11", {V, V, V, C}, Times(2)},
    {19, "F13", {V, V, V, V, V, V, V, V}},
    {20, "F14", {V, V}},
    {22, "F16", {V, V, V, V, V, V, V, V}},
    {23, "F17", {C}, Times(1)},
    {25, "F19", {V, V, V, V, V, V, V, V, V}},
    {29, "F1D", {V, C}, Times(2)},
    {30, "F1E", {V, C}, Times(3)},
    {31, "F1F", {V, V, C}, Times(3)},
    {32, "F20", {V, V, C}, Times(4)},
    {33, "F21", {V, V, C}, Times(4)},
    {2075, "F75", {V, C}, Times(1)},
    {2076, "F76", {V, C}, Times(2)},
    {2077, "F77", {V, C}, Times(2)},
    {2078, "F78", {V, C}, Times(3)},
    {2079, "F79", {V, V, C}, Times(3)},
    {2080, "F80", {V, V, C}, Times(4)},
    {2081, "F81", {V, V, C}, Times(4)},
    {2082, "F82", {V, V, C}, Times(5)},
}};

}  // namespace

const Variant kVariant{kKinds, kIdWidth};

}  // namespace formats::gp
