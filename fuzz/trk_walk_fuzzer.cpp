// trackfit's TRK walk on arbitrary files and factors.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.hpp"
#include "fuzz/properties/properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Require(fuzzing::CheckTrkWalk({data, size}));
  return 0;
}
