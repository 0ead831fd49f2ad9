#pragma once
// The words of a definition file found from its characters: the white space
// before a word, and a word that is a whole decimal number, read in one pass
// over its characters. `end` is where the text ends (its size, or a Ctrl-Z);
// nothing at or after it is read. The reader and the word index both find
// their words with these.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "text/decimal_chars.hpp"

// The number routines are the inner loop of reshape: inlined into the
// record walk, they cost what a hand-written loop would.
#if defined(__GNUC__)
#define SHAPEKIT_READER_INLINE [[gnu::always_inline]] inline
#else
#define SHAPEKIT_READER_INLINE inline
#endif

namespace toolkit::word_scan {

// The position of the next character from `i` on that is not white space.
SHAPEKIT_READER_INLINE std::size_t SkipSpace(const char* text, std::size_t i, std::size_t end) {
  using namespace decimal_chars;
  for (;;) {
    // Fields are right-aligned in wide columns: blanks come in runs, eight
    // of them are passed over at a time.
    if constexpr (std::endian::native == std::endian::little) {
      while (i + 8 <= end) {
        const std::uint64_t other = Load8(text + i) ^ kBlanks;
        if (other != 0) {
          i += static_cast<std::size_t>(std::countr_zero(other) >> 3);
          break;
        }
        i += 8;
      }
    }
    // Every white space character lies below the blank's code.
    if (i >= end || static_cast<unsigned char>(text[i]) > ' ' || !IsSpace(text[i])) return i;
    ++i;  // a line end or a tab, or a blank near the end of the text
  }
}

// The digits from `i` on, at most 18 counted from `first`, one character at
// a time, added to `value`; the position after the last one.
inline std::size_t ReadDigits(const char* text, std::size_t i, std::size_t first, std::size_t end,
                              std::uint64_t& value) {
  for (const std::size_t limit = std::min(end, first + 18); i < limit; ++i) {
    const auto digit = static_cast<unsigned char>(text[i] - '0');
    if (digit > 9) break;
    value = 10 * value + digit;
  }
  return i;
}

// The whole number (sign, 1 to 18 digits) in [lo, hi] that starts at i,
// where a word starts: false for anything else; `after` is the position
// after its last digit.
SHAPEKIT_READER_INLINE bool NumberAt(const char* text, std::size_t i, std::size_t end,
                                     std::int64_t lo, std::int64_t hi, std::int64_t& out,
                                     std::size_t& after) {
  using namespace decimal_chars;
  if (i >= end) return false;
  const bool negative = text[i] == '-';
  if (negative || text[i] == '+') ++i;
  const std::size_t digits = i;
  std::uint64_t value = 0;
  if (std::endian::native == std::endian::little && i + 16 <= end) {
    // Up to sixteen digits in two loads: every value of a field has at
    // most ten.
    const std::uint64_t x = Load8(text + i);
    const int n = DigitRun(x);
    if (n < 8) {
      if (n == 0) return false;
      value = DigitsValue(x, n);
      i += static_cast<std::size_t>(n);
    } else {
      const std::uint64_t y = Load8(text + i + 8);
      const int m = DigitRun(y);
      value = DigitsValue(x, 8);
      if (m != 0) value = value * kPow10[m] + DigitsValue(y, m);
      i += static_cast<std::size_t>(8 + m);
      if (m == 8) i = ReadDigits(text, i, digits, end, value);
    }
  } else {
    i = ReadDigits(text, i, digits, end, value);
  }
  // Anything but 1 to 18 digits up to the end of the word is left to the
  // word-by-word path, which takes a longer run of digits whose only excess
  // is leading zeros and refuses anything else.
  if (i == digits || (i < end && !IsSpace(text[i]))) return false;
  const auto signed_value =
      negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  if (signed_value < lo || signed_value > hi) return false;
  after = i;
  out = signed_value;
  return true;
}

}  // namespace toolkit::word_scan
