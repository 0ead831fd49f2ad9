#pragma once
// GP, the 3DO variant that is only read.
//
// A 12-byte header (magic "3DO4" and 8 bytes not interpreted), then sections
// in a fixed order, each optional: NORM, XYZS, PLAN (tables of four-long
// entries), STRN (zero-ended names, an end byte, then blanks), PRIM (the limit
// long, whose position is the record base, then the flavors: a code long and
// a body of longs), HAND (a list of longs).
#include <cstdint>

#include "formats/record_kind.hpp"

namespace formats::gp {

inline constexpr std::int32_t kMagic = 0x33444F34;  // "3DO4"
inline constexpr std::int32_t kTagNorm = 0x4E4F524D;
inline constexpr std::int32_t kTagXyzs = 0x58595A53;
inline constexpr std::int32_t kTagPlan = 0x504C414E;
inline constexpr std::int32_t kTagStrn = 0x5354524E;
inline constexpr std::int32_t kTagPrim = 0x5052494D;
inline constexpr std::int32_t kTagHand = 0x48414E44;
inline constexpr int kEntrySize = 16;

// The 32 flavor kinds, in the order in which codes are matched.
extern const Variant kVariant;

// The number of longs that follow GP F05's selector K, or 0 for a K that is
// not valid (1, 4, 32: 1; 5, 8: 2; 12: 3; 13, 17: 4).
int SelectorFields(std::int32_t k);

inline constexpr int kIdWidth = 7;      // "F03 %7ld"
inline constexpr int kIndexWidth = 5;   // "NRM %5d"
inline constexpr int kFieldWidth = 12;  // "%12ld"

}  // namespace formats::gp
