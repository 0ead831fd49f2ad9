// trackfit's object round trip on arbitrary objects and factors, checked
// against unshape then reshape.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.hpp"
#include "fuzz/properties/properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Require(fuzzing::CheckTrackfitObject({data, size}));
  return 0;
}
