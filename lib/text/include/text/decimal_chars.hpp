#pragma once
// Eight characters of a definition file at a time: the white space that
// separates words, and the runs of decimal digits of a number, found and
// converted with a few word-wide operations instead of a branch per
// character. Characters are loaded in little-endian order: the first one in
// the low byte.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace toolkit::decimal_chars {

// The white space of the definition files: blank, tab, LF, VT, FF, CR.
inline constexpr std::array<bool, 256> kSpace = [] {
  std::array<bool, 256> space{};
  for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
    space[c] = true;
  return space;
}();

inline bool IsSpace(char c) {
  return kSpace[static_cast<unsigned char>(c)];
}

inline std::uint64_t Load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
inline constexpr std::uint64_t kZeros = 0x3030303030303030ull;
inline constexpr std::uint64_t kBlanks = 0x2020202020202020ull;

// How many of the eight characters, from the first, are decimal digits. A
// carry out of a byte can only come from a byte that is not a digit, so it
// never hides the first one that is not.
inline int DigitRun(std::uint64_t x) {
  const std::uint64_t above_nine = x + 0x4646464646464646ull;
  const std::uint64_t at_least_zero = (x | kHighBits) - kZeros;
  const std::uint64_t other = (above_nine | ~at_least_zero | x) & kHighBits;
  return other == 0 ? 8 : std::countr_zero(other) >> 3;
}

// The value of the first n (1..8) characters, all digits: the digits are
// moved to the high end behind leading zeros (the characters after them,
// and any borrow they cause, are shifted out), then combined in pairs,
// fours and eights by multiplications.
inline std::uint64_t DigitsValue(std::uint64_t x, int n) {
  std::uint64_t v = (x - kZeros) << (8 * (8 - n));
  v = v * 10 + (v >> 8);
  return (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
         32;
}

// The end of the word that starts at i: the first white space character
// from i on, or `end`. Eight characters are tested at a time for a code
// up to the blank's (every white space character lies there; the few other
// control characters are part of a word and are passed over).
inline std::size_t WordEnd(const char* text, std::size_t i, std::size_t end) {
  if constexpr (std::endian::native == std::endian::little) {
    while (i + 8 <= end) {
      const std::uint64_t x = Load8(text + i);
      // A high bit for the first byte below 0x21 (later ones may be marked
      // wrongly by a borrow, and are not looked at).
      const std::uint64_t low = (x - 0x2121212121212121ull) & ~x & kHighBits;
      if (low == 0) {
        i += 8;
        continue;
      }
      i += static_cast<std::size_t>(std::countr_zero(low) >> 3);
      if (IsSpace(text[i])) return i;
      ++i;
    }
  }
  while (i < end && !IsSpace(text[i]))
    ++i;
  return i;
}

inline constexpr std::uint64_t kPow10[9] = {1,      10,      100,      1000,     10000,
                                            100000, 1000000, 10000000, 100000000};

}  // namespace toolkit::decimal_chars
