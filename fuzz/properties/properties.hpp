#pragma once
// The properties every fuzz target checks on each input. Each check runs one
// conversion in memory and returns what went wrong, or an empty string when
// every property holds:
//
//   - the conversion either succeeds or ends in a fatal stop (FatalStop);
//     any other exception is a failure;
//   - the text or bytes it writes are bounded by a small multiple of its
//     input, so no damaged file makes a program write without bound;
//   - what one program writes, the other reads back (see each check).
//
// A crash, a hang or a memory error is caught by the sanitizers and the
// fuzzer itself; the checks cover what a crash does not show.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace fuzzing {

using Input = std::span<const std::uint8_t>;

// The unshape readers on arbitrary bytes. `tag`, when given, is stored over
// the first long (padding a shorter input), so that one reader is exercised
// whatever the fuzzer puts there.
std::string CheckUnshape(Input bytes, std::optional<std::int32_t> tag = std::nullopt);

// reshape on an arbitrary pair of definition texts: flavor.def, a zero
// byte, vertex.def (a pair without the zero byte has an empty vertex.def).
// Besides the general properties, the round trip: once a pair has been
// through unshape and reshape has accepted it, unshape then reshape gives
// back the same bytes.
std::string CheckReshape(Input pair);

// The trackfit inputs begin with the two factors, shrink and elevation, as
// two little-endian 16-bit numbers in 4096ths (so -8 to 8; -32768 stands
// for a factor that is not a number); the file follows.
struct FactorPrefix {
  float shrink;
  float elevation;
  Input file;
};
FactorPrefix SplitFactors(Input input);

// The TRK walk on an arbitrary file. Besides the general properties: the
// copy is exactly as long as the file, every long of it is the old one or
// the old one scaled by one of the factors, and with both factors 1 the copy
// is the file itself.
std::string CheckTrkWalk(Input input);

// trackfit's object round trip (reading half, then writing half) on an
// arbitrary object. Besides the general properties: with both factors 1 it
// gives exactly what unshape then reshape give for an N1 object, a factor
// that lengthens no list changes no length, and the build through the model
// agrees with the build through the text (CompareTrackfitBuilds).
std::string CheckTrackfitObject(Input input);

// trackfit's two ways of rebuilding an object, through the N1 object model
// (the program's) and through the definition text: the same bytes, the same
// steps begun and done, the same "Kept without rescaling" line, or the same
// stop (kind, message, place and lines) in the same step.
std::string CompareTrackfitBuilds(Input object, float shrink, float elevation);

}  // namespace fuzzing
