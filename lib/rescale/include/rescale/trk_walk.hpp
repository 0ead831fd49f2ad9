#pragma once
// Rescaling a track's TRK file.
//
// Every field of a TRK file is a little-endian signed long. The file is a
// header of 17 longs and four runs of records, back to back:
//
//   header           17 longs; long 3 is A (sections per segment), long 4 is
//                    C (segment count), long 5 is D (size of the surface
//                    table in bytes)
//   segment table    C longs
//   section records  A x C records of 8 longs
//   surface records  D / 12 records of 3 longs
//   segment records  C records: kind, 3 longs, 2 more longs when the kind is
//                    1 or 2, 6 longs, a wall count W, then W wall records of
//                    5 longs
//
// A count of zero or less is an empty run. Whatever follows the last
// segment record is not part of the walk and is kept as it is.
//
// The walk knows only as much of the layout as it needs to find the fields
// that carry horizontal sizes (multiplied by the shrink factor) and heights
// (multiplied by the elevation factor); every other field keeps its bytes.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace rescale {

// What the walk does with one field.
enum class TrkField : std::uint8_t {
  Kept,
  Shrink,
  Elevation,
  // Shrink, except that the marker 0xCCCCCCCC (an unset value) is kept.
  ShrinkUnlessUnset,
};

inline constexpr std::int32_t kTrkUnset = static_cast<std::int32_t>(0xCCCCCCCCu);

struct TrkFactors {
  float shrink;
  float elevation;
};

// The rescaled copy of a whole TRK file. The walk is first checked against
// the file's size: counts that point past its end stop the run ("Unexpected
// end of file in TRK <part> at <offset>"), as does a scaled value that does
// not fit a signed 32-bit long; both through StopRun at the cursor. The
// stop for a value names its place, "byte 8 of oval.trk", when `name` (the
// file's) is given.
std::vector<std::uint8_t> RescaleTrk(std::span<const std::uint8_t> trk, TrkFactors factors,
                                     std::string_view name = {});

}  // namespace rescale
