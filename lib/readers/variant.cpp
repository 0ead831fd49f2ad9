#include "readers/variant.hpp"

#include "formats/gp_records.hpp"
#include "formats/n2_records.hpp"

namespace readers {

Variant DetectVariant(std::int32_t first_long) {
  if (first_long == formats::gp::kMagic) return Variant::GP;
  if (first_long == formats::n2::kMagic) return Variant::N2;
  return Variant::N1;
}

}  // namespace readers
