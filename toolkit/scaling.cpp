#include "toolkit/scaling.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace toolkit {

std::optional<std::int32_t> ScaleLong(std::int32_t v, float factor) {
  if (!std::isfinite(factor)) return std::nullopt;
  if (v == 0 || factor == 0.0f) return 0;
  int exponent = 0;
  const float mantissa = std::frexp(factor, &exponent);  // |mantissa| in [0.5, 1)
  // factor = significand x 2^(exponent - 24), significand a whole number
  // of at most 24 bits (exact for every float, subnormals included).
  const auto significand = static_cast<std::int64_t>(std::ldexp(mantissa, 24));
  const std::int64_t product = static_cast<std::int64_t>(v) * significand;  // < 2^55
  const int shift = exponent - 24;
  std::int64_t result;
  if (shift >= 0) {
    if (shift > 31) return std::nullopt;  // |product| >= 1, so the result is >= 2^32
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max() >> shift;
    if (product > limit || product < -limit) return std::nullopt;
    result = product * (std::int64_t{1} << shift);
  } else {
    const int right = -shift;
    if (right >= 63) return 0;
    // Truncation toward zero: shift the magnitude.
    const std::int64_t magnitude = (product < 0 ? -product : product) >> right;
    result = product < 0 ? -magnitude : magnitude;
  }
  if (result < std::numeric_limits<std::int32_t>::min() ||
      result > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(result);
}

std::optional<float> ParseFactor(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
      ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa_digits = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa_digits += digits();
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  // The text is a plain decimal number now; strtod reads it in the "C"
  // locale the programs run in (a floating-point from_chars is not in every
  // standard library yet).
  const std::string plain(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(plain.c_str(), &end);
  if (end != plain.c_str() + plain.size() || errno == ERANGE) return std::nullopt;
  if (std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(value);
}

}  // namespace toolkit
