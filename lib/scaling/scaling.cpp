#include "scaling/scaling.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "fields/number_format.hpp"
#include "stop/fatal.hpp"

namespace toolkit {

ExactFactor::ExactFactor(float factor) {
  finite_ = std::isfinite(factor);
  if (!finite_ || factor == 0.0f) return;
  int exponent = 0;
  const float mantissa = std::frexp(factor, &exponent);  // |mantissa| in [0.5, 1)
  // factor = significand x 2^(exponent - 24), significand a whole number
  // of at most 24 bits (exact for every float, subnormals included).
  significand_ = static_cast<std::int64_t>(std::ldexp(mantissa, 24));
  shift_ = exponent - 24;
}

void StopScaledTooLarge(std::int32_t v, std::int64_t offset, std::string_view file) {
  std::string message = "Value ";
  AppendNumber(message, v, 0);
  message += " at ";
  AppendNumber(message, offset, 0);
  message += " does not fit 32 bits when scaled";
  StopRun(std::move(message),
          file.empty() ? Location{} : Location::InBinary(std::string(file), offset));
}

namespace {

// The whole text is a decimal number: optional sign, digits with an
// optional fraction, an optional exponent.
bool IsDecimalNumber(std::string_view text) {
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
  if (mantissa_digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

// The value of a decimal number at double precision; ERANGE in errno when
// it is beyond a double's range.
double DecimalValue(std::string_view text) {
  // strtod reads it in the "C" locale the programs run in (a floating-point
  // from_chars is not in every standard library yet).
  const std::string plain(text);
  errno = 0;
  return std::strtod(plain.c_str(), nullptr);
}

}  // namespace

std::optional<float> ParseFactor(std::string_view text) {
  if (!IsDecimalNumber(text)) return std::nullopt;
  const double value = DecimalValue(text);
  if (errno == ERANGE) return std::nullopt;
  if (std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(value);
}

std::string FactorFault(std::string_view text) {
  if (!IsDecimalNumber(text)) return "is not a number";
  const double value = DecimalValue(text);
  if (errno == ERANGE && std::fabs(value) < 1) return "is too small to be read";
  return "is too large (a factor is at most 3.4e38)";
}

}  // namespace toolkit
