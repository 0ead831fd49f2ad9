#pragma once
// GP, the 3DO variant that is only read.
//
// A 12-byte header (magic "3DO4" and 8 bytes not interpreted), then sections
// in a fixed order, each optional and each headed by kSectionHead: NORM,
// XYZS, PLAN (tables of four-long entries), STRN (zero-ended names, an end
// byte, then blanks), PRIM (the limit long, whose position is the record
// base, then the flavors: a code long and a body of longs), HAND (a list of
// longs).
#include <cstdint>

#include "formats/record_kind.hpp"

namespace formats::gp {

inline constexpr std::int32_t kMagic = Tag("3DO4").value;
inline constexpr SectionTag kNorm = Tag("NORM");
inline constexpr SectionTag kXyzs = Tag("XYZS");
inline constexpr SectionTag kPlan = Tag("PLAN");
inline constexpr SectionTag kStrn = kStrnSection;
inline constexpr SectionTag kPrim = kPrimSection;
inline constexpr SectionTag kHand = Tag("HAND");
inline constexpr std::int32_t kTagNorm = kNorm.value;
inline constexpr std::int32_t kTagXyzs = kXyzs.value;
inline constexpr std::int32_t kTagPlan = kPlan.value;
inline constexpr std::int32_t kTagStrn = kStrn.value;
inline constexpr std::int32_t kTagPrim = kPrim.value;
inline constexpr std::int32_t kTagHand = kHand.value;

// The entries of the NORM, XYZS and PLAN tables: NRM, XYZ and PLN lines.
inline constexpr RecordKind kNrm{
    .code = 0, .keyword = "NRM", .fixed = {roles::V, roles::V, roles::V, roles::V}};
inline constexpr RecordKind kXyz{
    .code = 0, .keyword = "XYZ", .fixed = {roles::V, roles::V, roles::V, roles::V}};
inline constexpr RecordKind kPln{
    .code = 0, .keyword = "PLN", .fixed = {roles::V, roles::V, roles::V, roles::V}};
inline constexpr int kEntrySize = kNrm.fixed.Bytes();

// The 32 flavor kinds, in the order in which codes are matched.
extern const Variant kVariant;

// The number of longs that follow GP F05's selector K, or 0 for a K that is
// not valid (1, 4, 32: 1; 5, 8: 2; 12: 3; 13, 17: 4).
int SelectorFields(std::int32_t k);

}  // namespace formats::gp
