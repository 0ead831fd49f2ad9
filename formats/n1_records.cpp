/*
 * Describes the N1 flavors in a table whose codes rise by one from 0x80000001. FlavorByCode relies
 * on that order to index the table directly instead of searching it.
 */
#include "formats/n1_records.hpp"

#include <array>

namespace formats::n1 {
namespace {

constexpr Field V = Field::Value;
constexpr Field C = Field::Count;
constexpr Field R = Field::Ref;

// The sum is made unsigned because 0x80000000 does not fit in a signed 32-bit integer; as stored,
// codes are negative, Code(1) being -2147483647.
constexpr std::int32_t Code(int n) {
  return static_cast<std::int32_t>(0x80000000u + n);
}
// With extra 1, a count of 3 means four references.
constexpr Tail List(VertexUse use, std::int8_t extra) {
  return Tail{extra, 1, {R}, use};
}

// Field masks of what trackfit multiplies by its shrink factor.
constexpr std::uint16_t kField5 = 1u << 4;
// The names count fields from one, the bits from zero: 0x3 selects fixed[0] and fixed[1].
constexpr std::uint16_t kFields1To2 = 0x3;
constexpr std::uint16_t kFields1To4 = 0xF;

constexpr std::array<RecordKind, 17> kKinds = {{
    {Code(1), "F01", 2, {V, C}, List(VertexUse::V01, 1)},
    {Code(2), "F02", 3, {V, V, C}, List(VertexUse::V02, 1)},
    {Code(3), "F03", 3, {V, V, V}, {}},
    {Code(4), "F04", 3, {V, V, R}, {}},
    {Code(5), "F05", 6, {V, V, V, V, V, R}, {}},
    {Code(6), "F06", 7, {V, V, V, V, V, R, R}, {}},
    {Code(7), "F07", 8, {V, V, V, V, V, R, R, R}, {}},
    {Code(8), "F08", 8, {V, V, V, V, V, R, R, R}, {}, Special::None, kField5},
    {Code(9), "F09", 9, {V, V, V, V, V, V, R, R, R}, {}},
    {Code(10), "F10", 7, {V, V, V, V, V, R, R}, {}},
    {Code(11), "F11", 1, {C}, List(VertexUse::Empty, 0)},
    {Code(12), "F12", 4, {V, V, V, V}, {}, Special::None, kFields1To4},
    {Code(13), "F13", 0, {}, {}, Special::N1Chain},
    {Code(14), "F14", 1, {C}, Tail{0, 2, {V, V}, VertexUse::None}},
    {Code(15), "F15", 7, {V, V, V, V, V, V, V}, {}, Special::None, kFields1To2},
    {Code(16), "F16", 2, {R, C}, List(VertexUse::None, 0)},
    {Code(17), "F17", 4, {V, V, V, V}, {}, Special::None, kFields1To4},
}};

}  // namespace

const Variant kVariant{kKinds, kIdWidth};

// Unsigned wraparound lets one comparison reject codes on both sides: 0x80000003 gives index 2,
// F03, while 0 gives 0x7FFFFFFF and so nullptr.
const RecordKind* FlavorByCode(std::int32_t code) {
  const auto n = static_cast<std::uint32_t>(code) - 0x80000001u;
  return n < kKinds.size() ? &kKinds[n] : nullptr;
}

}  // namespace formats::n1
