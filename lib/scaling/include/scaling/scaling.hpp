#pragma once
// Exact rescaling of a 32-bit field by a single-precision factor.
//
// The product of an int32 and a float needs up to 55 significant bits, more
// than a double holds, so the factor is split into its 24-bit significand
// and its exponent and the product is formed in 64-bit integers, then
// truncated toward zero. Example: 2134434705 x 0.96f is 2049057270.99999994,
// which gives 2049057270 (a double product would round up to ...271).
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// A factor taken apart once, for the many fields it multiplies.
class ExactFactor {
 public:
  explicit ExactFactor(float factor);

  // v x factor truncated toward zero; nothing when the result does not fit
  // a signed 32-bit long (or the factor is not finite).
  std::optional<std::int32_t> Scale(std::int32_t v) const {
    if (!finite_) return std::nullopt;
    if (v == 0 || significand_ == 0) return 0;
    const std::int64_t product = static_cast<std::int64_t>(v) * significand_;  // < 2^55
    std::int64_t result;
    if (shift_ >= 0) {
      if (shift_ > 31) return std::nullopt;  // |product| >= 1, so the result is >= 2^32
      const std::int64_t limit = std::numeric_limits<std::int64_t>::max() >> shift_;
      if (product > limit || product < -limit) return std::nullopt;
      result = product * (std::int64_t{1} << shift_);
    } else {
      const int right = -shift_;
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

 private:
  bool finite_ = true;
  std::int64_t significand_ = 0;  // 0 for a factor of zero
  int shift_ = 0;
};

// v x factor truncated toward zero; nothing when the result does not fit a
// signed 32-bit long (or the factor is not finite).
inline std::optional<std::int32_t> ScaleLong(std::int32_t v, float factor) {
  return ExactFactor(factor).Scale(v);
}

// The stop of ScaleOrStop: "Value <v> at <offset> does not fit 32 bits when
// scaled", and when the file is named, where the value is: "byte 36 of
// oval.3do".
[[noreturn]] void StopScaledTooLarge(std::int32_t v, std::int64_t offset,
                                     std::string_view file = {});

// v x factor for a field read at `offset` of `file`; a result that does not
// fit 32 bits stops the run.
inline std::int32_t ScaleOrStop(const ExactFactor& factor, std::int32_t v, std::int64_t offset,
                                std::string_view file = {}) {
  const auto scaled = factor.Scale(v);
  if (!scaled) StopScaledTooLarge(v, offset, file);
  return *scaled;
}

// A scale factor given as text: the whole text must be a decimal number
// (optional sign, digits with an optional fraction, an optional exponent:
// "1.5", "-2", ".75", "1e-3"). It is read at double precision and stored as
// a float, as a C program's atof() result would be. Nothing for any other
// text ("", "abc", "1,5", "1.5x", "inf") or a value beyond the range of a
// float (or too small for a double).
std::optional<float> ParseFactor(std::string_view text);
// What is wrong with a text that ParseFactor refuses, as the end of a
// sentence: "is not a number", "is too large (a factor is at most 3.4e38)"
// or "is too small to be read".
std::string FactorFault(std::string_view text);

inline bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

// The bytes that make the words of a track's TXT file: letters, digits,
// '_' and the bytes of non-ASCII characters. Digits that touch a word
// ("x25", "_3") are part of it, not a number.
inline bool IsTextWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  const auto lower = static_cast<unsigned char>(u | 0x20);
  return IsDecimalDigit(c) || (lower >= 'a' && lower <= 'z') || c == '_' || u >= 0x80;
}

}  // namespace toolkit
