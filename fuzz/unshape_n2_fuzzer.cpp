// unshape's N2 reader: the input's first long is replaced by the N2 tag.
#include <cstddef>
#include <cstdint>

#include "formats/n2_records.hpp"
#include "fuzz/fuzz_check.hpp"
#include "fuzz/properties/properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Require(fuzzing::CheckUnshape({data, size}, formats::n2::kMagic));
  return 0;
}
