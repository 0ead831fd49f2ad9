// unshape's GP reader: the input's first long is replaced by the GP tag.
#include <cstddef>
#include <cstdint>

#include "formats/gp_records.hpp"
#include "fuzz/fuzz_check.hpp"
#include "fuzz/properties/properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Require(fuzzing::CheckUnshape({data, size}, formats::gp::kMagic));
  return 0;
}
