/*
 * Tells the variants apart by an object's first long: the GP and N2 magics select theirs, and any
 * other value counts as N1, so N1 is the fallback and not a proof of the format.
 */
#include "readers/variant.hpp"

#include "binary/binary_reader.hpp"
#include "formats/gp_records.hpp"
#include "formats/n2_records.hpp"
#include "stop/fatal.hpp"

namespace readers {

Variant DetectVariant(std::int32_t first_long) {
  if (first_long == formats::gp::kMagic) return Variant::GP;
  if (first_long == formats::n2::kMagic) return Variant::N2;
  return Variant::N1;
}

// The last argument completes "can be", so it has to be a participle such as "rescaled".
void StopUnlessN1(std::span<const std::uint8_t> bytes, const std::string& name,
                  std::string_view what) {
  const Variant variant = DetectVariant(toolkit::BinaryReader(bytes).LongAt(0));
  if (variant == Variant::N1) return;
  toolkit::StopRun(name + (variant == Variant::N2 ? " is an N2" : " is a GP") +
                   " 3DO file: only N1 objects can be " + std::string(what));
}

}  // namespace readers
