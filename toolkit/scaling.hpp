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
#include <string_view>

namespace toolkit {

// v x factor truncated toward zero; nothing when the result does not fit a
// signed 32-bit long (or the factor is not finite).
std::optional<std::int32_t> ScaleLong(std::int32_t v, float factor);

// A scale factor given as text: the whole text must be a decimal number
// (optional sign, digits with an optional fraction, an optional exponent:
// "1.5", "-2", ".75", "1e-3"). It is read at double precision and stored as
// a float, as a C program's atof() result would be. Nothing for any other
// text ("", "abc", "1,5", "1.5x", "inf") or a value beyond the range of a
// float (or too small for a double).
std::optional<float> ParseFactor(std::string_view text);

}  // namespace toolkit
