#pragma once
// A large N1 object as definition files, for runs that must take long
// enough to be interrupted at many points and to fill a disk.
#include <cstdint>
#include <string>

namespace testing_support {

struct DefinitionPair {
  std::string flavor;
  std::string vertex;
};

// `vertices` V01 vertices (IDs 1, 2, ...) with pseudo-random coordinates,
// drawn in groups of four by F01 flavors, then one F11 list of the first
// flavors and an F16 root. The 3DO file is about 20 bytes per vertex plus
// 28 per four.
DefinitionPair LargeN1Definitions(std::int32_t vertices);

}  // namespace testing_support
