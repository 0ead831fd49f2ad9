#include "formats/n1_records.hpp"

#include <array>

namespace formats::n1 {
namespace {

using namespace roles;

constexpr std::int32_t Code(int n) {
  return static_cast<std::int32_t>(0x80000000u + n);
}
constexpr Tail List(VertexUse use, std::int8_t extra) {
  return Tail{.extra = extra, .group = {R}, .vertex_use = use};
}
constexpr Rescale kKept = Rescale::Kept;

// S marks the sizes trackfit multiplies by its shrink factor; the kinds
// marked kKept carry sizes it does not know and are kept as they are.
constexpr std::array<RecordKind, 17> kKinds = {{
    {.code = Code(1), .keyword = "F01", .fixed = {V, C}, .tail = List(VertexUse::V01, 1)},
    {.code = Code(2), .keyword = "F02", .fixed = {V, V, C}, .tail = List(VertexUse::V02, 1)},
    {.code = Code(3), .keyword = "F03", .fixed = {V, V, V}, .rescale = kKept},
    {.code = Code(4), .keyword = "F04", .fixed = {V, V, R}},
    {.code = Code(5), .keyword = "F05", .fixed = {V, V, V, V, V, R}, .rescale = kKept},
    {.code = Code(6), .keyword = "F06", .fixed = {V, V, V, V, V, R, R}, .rescale = kKept},
    {.code = Code(7), .keyword = "F07", .fixed = {V, V, V, V, V, R, R, R}, .rescale = kKept},
    {.code = Code(8), .keyword = "F08", .fixed = {V, V, V, V, S, R, R, R}},
    {.code = Code(9), .keyword = "F09", .fixed = {V, V, V, V, V, V, R, R, R}, .rescale = kKept},
    {.code = Code(10), .keyword = "F10", .fixed = {V, V, V, V, V, R, R}, .rescale = kKept},
    {.code = Code(11), .keyword = "F11", .fixed = {C}, .tail = List(VertexUse::Empty, 0)},
    {.code = Code(12), .keyword = "F12", .fixed = {S, S, S, S}},
    // A reference, then value and reference in turn up to the next flavor code.
    {.code = Code(13), .keyword = "F13", .chain = true, .rescale = kKept},
    {.code = Code(14), .keyword = "F14", .fixed = {C}, .tail = {.group = {V, V}}, .rescale = kKept},
    {.code = Code(15), .keyword = "F15", .fixed = {S, S, V, V, V, V, V}},
    {.code = Code(16), .keyword = "F16", .fixed = {R, C}, .tail = List(VertexUse::None, 0)},
    {.code = Code(17), .keyword = "F17", .fixed = {S, S, S, S}},
}};

}  // namespace

const Variant kVariant{.kinds = kKinds, .line = grammar::kN1Record};

const RecordKind* FlavorByCode(std::int32_t code) {
  const auto n = static_cast<std::uint32_t>(code) - 0x80000001u;
  return n < kKinds.size() ? &kKinds[n] : nullptr;
}

const RecordKind& Flavor(int n) {
  return kKinds[static_cast<std::size_t>(n - 1)];
}

}  // namespace formats::n1
