#pragma once
// N2, the tagged 3DO variant.
//
// A 12-byte header (kTaggedFileHead: magic "3DO3", a reserved long, the
// total size minus 12), then up to three sections, each "tag, reserved long,
// length, content" (kSectionHead): PREP (vertex entries of four longs), STRN
// (zero-ended names, an end byte 0xFF and blanks up to a multiple of 4), PRIM
// (the last-flavor long, whose position is the record base, then the
// flavors). A flavor is a code long (1..21), one head byte, then its body,
// unaligned.
#include <cstdint>

#include "formats/record_kind.hpp"

namespace formats::n2 {

inline constexpr std::int32_t kMagic = Tag("3DO3").value;
inline constexpr SectionTag kPrep = Tag("PREP");
inline constexpr SectionTag kStrn = kStrnSection;
inline constexpr SectionTag kPrim = kPrimSection;
inline constexpr std::int32_t kTagPrep = kPrep.value;
inline constexpr std::int32_t kTagStrn = kStrn.value;
inline constexpr std::int32_t kTagPrim = kPrim.value;
inline constexpr std::uint8_t kStrnEnd = 0xFF;
inline constexpr std::uint8_t kPad = 0x20;
inline constexpr int kHeadSize = 5;  // code long and head byte

// A PREP entry: a VTX line of vertex.def.
inline constexpr RecordKind kVtx{
    .code = 0, .keyword = "VTX", .fixed = {roles::V, roles::V, roles::V, roles::V}};
inline constexpr int kVertexEntrySize = kVtx.fixed.Bytes();

// The 21 flavor kinds, F01 to F21.
extern const Variant kVariant;
const RecordKind* FlavorByCode(std::int32_t code);

// The mode part of F05, after its ref, mode and k: mode 0 has k + 1 ints
// (k + 1 formed in 32 bits, so k = 32767 means 32768 ints), modes 1 and 4 one
// long, mode 5 two longs. False for any other mode.
bool F05ModePart(std::int16_t mode, std::int16_t k, Field& role, std::int32_t& count);

}  // namespace formats::n2
