// reshape on arbitrary pairs of definition texts, and the round trip
// through unshape for the pairs it accepts.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.hpp"
#include "fuzz/properties/properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Require(fuzzing::CheckReshape({data, size}));
  return 0;
}
