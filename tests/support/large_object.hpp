#pragma once
// A large N1 object as definition files, for runs that must take long
// enough to be interrupted at many points and to fill a disk.
#include <cstdint>
#include <string>

#include "support/oval_track.hpp"

namespace testing_support {

struct DefinitionPair {
  std::string flavor;
  std::string vertex;
};

// `vertices` V01 vertices (IDs 1, 2, ...) with pseudo-random coordinates,
// drawn in groups of four by F01 flavors, then one F11 list of the first
// flavors and an F16 root. The 3DO file is about 20 bytes per vertex plus
// 28 per four. The records of an object that reshape builds start below
// the ID table's end (their offsets are the IDs unshape gives them), so
// beyond kMostVertices each vertex asked for is four more needed-file
// names instead (32 bytes of the 3DO file and 52 of the text).
inline constexpr std::int32_t kMostVertices = 110000;
DefinitionPair LargeN1Definitions(std::int32_t vertices);

// A large track: the object of LargeN1Definitions(vertices) built as a 3DO
// file, a TRK file of one segment with `sections` section records (32 bytes
// each), and a TXT file of `lines` lines of numbers (about 24 bytes each).
TrackFixture LargeTrack(std::int32_t vertices, std::int32_t sections, std::int32_t lines);

}  // namespace testing_support
