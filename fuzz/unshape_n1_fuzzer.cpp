// unshape's N1 reader (and variant detection, whatever the first long holds).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.hpp"
#include "fuzz/properties/properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Require(fuzzing::CheckUnshape({data, size}, std::nullopt));
  return 0;
}
