#pragma once
// Exact rescaling of a 32-bit field by a single-precision factor.
//
// The product of an int32 and a float needs up to 55 significant bits, more
// than a double holds, so the factor is split into its 24-bit significand
// and its exponent and the product is formed in 64-bit integers, then
// truncated toward zero. Example: 2134434705 x 0.96f is 2049057270.99999994,
// which gives 2049057270 (a double product would round up to ...271).
#include <cstdint>
#include <optional>

namespace toolkit {

// v x factor truncated toward zero; nothing when the result does not fit a
// signed 32-bit long (or the factor is not finite).
std::optional<std::int32_t> ScaleLong(std::int32_t v, float factor);

}  // namespace toolkit
