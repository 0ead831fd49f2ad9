#include "formats/n1_records.hpp"

#include <array>

namespace formats::n1 {
namespace {

using namespace roles;

constexpr std::int32_t Code(int n) {
  return static_cast<std::int32_t>(0x80000000u + n);
}
constexpr Tail List(VertexUse use, std::int8_t extra) {
  return Tail{extra, {R}, use};
}
constexpr Rescale kKept = Rescale::Kept;

// S marks the sizes trackfit multiplies by its shrink factor; the kinds
// marked kKept carry sizes it does not know and are kept as they are.
constexpr std::array<RecordKind, 17> kKinds = {{
    {Code(1), "F01", {V, C}, List(VertexUse::V01, 1)},
    {Code(2), "F02", {V, V, C}, List(VertexUse::V02, 1)},
    {Code(3), "F03", {V, V, V}, {}, nullptr, false, kKept},
    {Code(4), "F04", {V, V, R}},
    {Code(5), "F05", {V, V, V, V, V, R}, {}, nullptr, false, kKept},
    {Code(6), "F06", {V, V, V, V, V, R, R}, {}, nullptr, false, kKept},
    {Code(7), "F07", {V, V, V, V, V, R, R, R}, {}, nullptr, false, kKept},
    {Code(8), "F08", {V, V, V, V, S, R, R, R}},
    {Code(9), "F09", {V, V, V, V, V, V, R, R, R}, {}, nullptr, false, kKept},
    {Code(10), "F10", {V, V, V, V, V, R, R}, {}, nullptr, false, kKept},
    {Code(11), "F11", {C}, List(VertexUse::Empty, 0)},
    {Code(12), "F12", {S, S, S, S}},
    // A reference, then value and reference in turn up to the next flavor code.
    {Code(13), "F13", {}, {}, nullptr, true, kKept},
    {Code(14), "F14", {C}, Tail{0, {V, V}, VertexUse::None}, nullptr, false, kKept},
    {Code(15), "F15", {S, S, V, V, V, V, V}},
    {Code(16), "F16", {R, C}, List(VertexUse::None, 0)},
    {Code(17), "F17", {S, S, S, S}},
}};

}  // namespace

const Variant kVariant{kKinds, kIdWidth};

const RecordKind* FlavorByCode(std::int32_t code) {
  const auto n = static_cast<std::uint32_t>(code) - 0x80000001u;
  return n < kKinds.size() ? &kKinds[n] : nullptr;
}

const RecordKind& Flavor(int n) {
  return kKinds[static_cast<std::size_t>(n - 1)];
}

}  // namespace formats::n1
