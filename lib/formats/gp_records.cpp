/*
 * Describes the layout of the GP flavor records as a constant table, which is published as a
 * variant together with the GP line form. Most kinds are a plain list of longs or end in a count
 * that sizes a repeated tail. F05 instead uses a body rule, which looks up its selector to learn
 * how many longs follow.
 */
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
      // Zero doubles as the mark of an unknown selector, so a valid K could not stand for "no
      // further longs".
      return 0;
  }
}

namespace {

using namespace roles;

// Values repeated `factor` times per unit of the count.
constexpr Tail Times(std::uint8_t factor) {
  Tail tail{};
  // The group holds at most five fields, so a factor above 5 would not compile in the constexpr
  // table.
  for (std::uint8_t i = 0; i < factor; ++i)
    tail.group.Add(V);
  return tail;
}

// F05: two longs, the second the selector K of how many longs follow.
Runs SelectorBody(std::span<const std::int32_t> fixed) {
  const int further = SelectorFields(fixed[1]);
  // K = 12 gives one run of three longs; an unknown K gives an empty run and valid false.
  return Runs{{Run{V, further}}, 1, further != 0};
}

// Keywords carry the code in hex up to 33 (F21), then the last two decimal digits from 2075 (F75)
// on. With Times(4), an F0F count of 3 means 12 tail longs.
constexpr std::array<RecordKind, 32> kKinds = {{
    {.code = 3, .keyword = "F03", .fixed = {V, V, V, V, V}},
    {.code = 4, .keyword = "F04", .fixed = {C}, .tail = Times(1)},
    {.code = 5, .keyword = "F05", .fixed = {V, V}, .body = SelectorBody},
    {.code = 6, .keyword = "F06", .fixed = {V, V}},
    {.code = 7, .keyword = "F07", .fixed = {V, V, V}},
    {.code = 8, .keyword = "F08", .fixed = {V, V, V, V, V}},
    {.code = 9, .keyword = "F09", .fixed = {V, V, V, V}},
    {.code = 10, .keyword = "F0A", .fixed = {V, V, V, V}},
    {.code = 11, .keyword = "F0B", .fixed = {V, V, V}},
    {.code = 13, .keyword = "F0D", .fixed = {V, V, V, V, V, V, V, V}},
    {.code = 14, .keyword = "F0E", .fixed = {V, V}},
    {.code = 15,
     .keyword = "F0F",
     .fixed = {V, V, V, V, V, V, V, V, V, V, V, V, V, V, C},
     .tail = Times(4)},
    {.code = 16, .keyword = "F10", .fixed = {C}, .tail = Times(1)},
    {.code = 17, .keyword = "F11", .fixed = {V, V, V, C}, .tail = Times(2)},
    {.code = 19, .keyword = "F13", .fixed = {V, V, V, V, V, V, V, V}},
    {.code = 20, .keyword = "F14", .fixed = {V, V}},
    {.code = 22, .keyword = "F16", .fixed = {V, V, V, V, V, V, V, V}},
    {.code = 23, .keyword = "F17", .fixed = {C}, .tail = Times(1)},
    {.code = 25, .keyword = "F19", .fixed = {V, V, V, V, V, V, V, V, V}},
    {.code = 29, .keyword = "F1D", .fixed = {V, C}, .tail = Times(2)},
    {.code = 30, .keyword = "F1E", .fixed = {V, C}, .tail = Times(3)},
    {.code = 31, .keyword = "F1F", .fixed = {V, V, C}, .tail = Times(3)},
    {.code = 32, .keyword = "F20", .fixed = {V, V, C}, .tail = Times(4)},
    {.code = 33, .keyword = "F21", .fixed = {V, V, C}, .tail = Times(4)},
    {.code = 2075, .keyword = "F75", .fixed = {V, C}, .tail = Times(1)},
    {.code = 2076, .keyword = "F76", .fixed = {V, C}, .tail = Times(2)},
    {.code = 2077, .keyword = "F77", .fixed = {V, C}, .tail = Times(2)},
    {.code = 2078, .keyword = "F78", .fixed = {V, C}, .tail = Times(3)},
    {.code = 2079, .keyword = "F79", .fixed = {V, V, C}, .tail = Times(3)},
    {.code = 2080, .keyword = "F80", .fixed = {V, V, C}, .tail = Times(4)},
    {.code = 2081, .keyword = "F81", .fixed = {V, V, C}, .tail = Times(4)},
    {.code = 2082, .keyword = "F82", .fixed = {V, V, C}, .tail = Times(5)},
}};

}  // namespace

// The span only views kKinds, which lasts as long as the program. The header's extern declaration
// gives this const external linkage.
const Variant kVariant{.kinds = kKinds, .line = grammar::kGPRecord};

}  // namespace formats::gp
