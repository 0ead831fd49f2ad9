#pragma once
// Large valid inputs for the benchmarks, deterministic from a seed: 3DO
// objects of the three variants and whole tracks. Every record kind of the
// variant occurs, built from the record tables, so the benchmarks walk the
// same paths that real objects do.
//
// The N1 and N2 objects are laid out exactly as reshape lays out what
// unshape makes of them (vertex records in the order the flavors first name
// them, references only to records before them, the root flavor last), so
// unshape followed by reshape gives the same bytes back.
#include <cstdint>
#include <vector>

namespace bench {

// The size of the ID table: objects that reshape must rebuild keep their
// record area below it.
inline constexpr std::int64_t kIdLimit = 3200000;

struct ObjectOptions {
  std::int64_t size = 1 << 20;  // bytes of the whole file, about
  std::uint64_t seed = 1;
};

// An N1 object: V01 and V02 vertices, empty records, every flavor kind
// F01..F17. A track's object has a root an F16 whose reference is the top
// F11 list, whose first entry is the second F11 list (the two lists that
// trackfit lengthens), and every value small enough to be scaled by a
// factor up to 2.
enum class N1Shape { Object, Track };
std::vector<std::uint8_t> MakeN1Object(const ObjectOptions& options,
                                       N1Shape shape = N1Shape::Object);
// An N2 object: PREP entries, STRN names, every flavor kind F01..F21.
std::vector<std::uint8_t> MakeN2Object(const ObjectOptions& options);
// A GP object: every section, every flavor kind.
std::vector<std::uint8_t> MakeGPObject(const ObjectOptions& options);

// A track: its N1 object (N1Shape::Track), its TRK file and its TXT file.
struct Track {
  std::vector<std::uint8_t> object;
  std::vector<std::uint8_t> trk;
  std::vector<std::uint8_t> txt;
};
// options.size is the object's size; the TRK file is about an eighth of it
// and the TXT file about a sixty-fourth.
Track MakeTrack(const ObjectOptions& options);

// The range of an object's IDs: the record area of an N1 object (its first
// long), the PRIM content of an N2 or GP object. reshape can rebuild an
// object whose range stays below kIdLimit.
std::int64_t IdRange(const std::vector<std::uint8_t>& object);

}  // namespace bench
