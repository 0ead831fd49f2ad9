#pragma once
// Exact printf-compatible number fields for the definition files: "%12ld"
// is AppendNumber(out, v, 12).
//
// The fields are the bulk of every definition file, so they are formatted
// here directly rather than through a general formatter: the number of
// digits is known up front, the blanks go in with one store, and the digits
// are written backwards two at a time. FieldWriter writes a whole record's
// fields straight into the line, with one size change for the record
// instead of one append per field.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace toolkit {

namespace format_detail {

// "00" "01" ... "99".
extern const char kDigitPairs[200];
inline constexpr char kBlanks[17] = "                ";
inline constexpr std::uint64_t kPow10[20] = {1ull,
                                             10ull,
                                             100ull,
                                             1000ull,
                                             10000ull,
                                             100000ull,
                                             1000000ull,
                                             10000000ull,
                                             100000000ull,
                                             1000000000ull,
                                             10000000000ull,
                                             100000000000ull,
                                             1000000000000ull,
                                             10000000000000ull,
                                             100000000000000ull,
                                             1000000000000000ull,
                                             10000000000000000ull,
                                             100000000000000000ull,
                                             1000000000000000000ull,
                                             10000000000000000000ull};

// The number of decimal digits of u (1 for 0).
inline int CountDigits(std::uint64_t u) {
  // bit width x log10(2), then one comparison corrects the estimate.
  const int t = (std::bit_width(u | 1) * 1233) >> 12;
  return t + ((u | 1) >= kPow10[t] ? 1 : 0);
}

// Writes the digits of u so that they end just before `end`.
template <typename Unsigned>
inline void WriteDigitsOf(char* end, Unsigned u) {
  while (u >= 100) {
    const auto pair = static_cast<std::size_t>(u % 100);
    u /= 100;
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * pair, 2);
  }
  if (u >= 10) {
    std::memcpy(end - 2, kDigitPairs + 2 * u, 2);
  } else {
    end[-1] = static_cast<char>('0' + u);
  }
}
// Every value of the formats fits 32 bits, where division is cheaper.
inline void WriteDigits(char* end, std::uint64_t u) {
  if (u <= 0xFFFFFFFFu) {
    WriteDigitsOf(end, static_cast<std::uint32_t>(u));
  } else {
    WriteDigitsOf(end, u);
  }
}

// The eight decimal digits of x < 10^8 as bytes 0..9, the most significant
// one first in memory (little-endian order): four digit pairs are split
// apart by multiplications instead of divisions.
inline std::uint64_t EightDigits(std::uint32_t x) {
  const std::uint64_t merged = (x / 10000) | (static_cast<std::uint64_t>(x % 10000) << 32);
  const std::uint64_t top = ((merged * 10486u) >> 20) & ((0x7Full << 32) | 0x7Full);  // / 100
  const std::uint64_t hundreds = ((merged - 100u * top) << 16) + top;
  std::uint64_t tens = (hundreds * 103u) >> 10;  // / 10
  tens &= (0xFull << 48) | (0xFull << 32) | (0xFull << 16) | 0xFull;
  return tens + ((hundreds - 10u * tens) << 8);
}

// Writes u so that it ends just before `end`, where the eight characters
// before `end` are blanks of the field: a number of up to eight digits goes
// in with one store, its leading zeros turned into blanks. Returns the
// number of digits.
inline int WriteDigitsInBlanks(char* end, std::uint64_t u) {
  constexpr std::uint64_t kZeros = 0x3030303030303030ull;
  constexpr std::uint64_t kSpaces = 0x2020202020202020ull;
  if (u < 100000000u) {
    const std::uint64_t digits = EightDigits(static_cast<std::uint32_t>(u));
    // The leading zero digits are the zero bytes at the low end (u = 0
    // keeps its one zero).
    const int zeros = (std::countr_zero(digits | (1ull << 56))) >> 3;
    const std::uint64_t keep = ~0ull << (8 * zeros);
    const std::uint64_t text = ((digits + kZeros) & keep) | (kSpaces & ~keep);
    std::memcpy(end - 8, &text, 8);
    return 8 - zeros;
  }
  const std::uint64_t text = EightDigits(static_cast<std::uint32_t>(u % 100000000u)) + kZeros;
  std::memcpy(end - 8, &text, 8);
  WriteDigits(end - 8, u / 100000000u);
  return CountDigits(u);
}

// The most characters a field of `width` columns takes: a longer number
// widens it, and a separating blank may go first.
inline constexpr std::size_t FieldRoom(int width) {
  return static_cast<std::size_t>(width > 21 ? width : 21);
}
// Extra room after the last field: the blanks go in 16 at a time.
inline constexpr std::size_t kSlack = 16;

// The general case of PutNumber: any width, any 64-bit value.
char* PutNumberAnyWidth(char* p, std::int64_t v, int width, bool separate);

// v right-aligned in `width` columns at p, printf style; `separate`: one
// blank first when the number fills its width. Returns the end of the field.
// p needs FieldRoom(width) + kSlack characters of room.
inline char* PutNumber(char* p, std::int64_t v, int width, bool separate) {
  if (std::endian::native == std::endian::little && width >= 12 && width <= 16 &&
      v >= -0xFFFFFFFFll && v <= 0xFFFFFFFFll) {
    // The field of every long and int: at most eleven characters, so it
    // never fills its width, and eight blanks lie before the end of the
    // field.
    const bool negative = v < 0;
    const auto u = static_cast<std::uint64_t>(negative ? -v : v);
    std::memcpy(p, kBlanks, 16);
    p += width;
    const int digits = WriteDigitsInBlanks(p, u);
    if (negative) p[-digits - 1] = '-';
    return p;
  }
  if (std::endian::native == std::endian::little && width >= 1 && width <= 8 && v >= 0 &&
      v < 100000000) {
    // The narrow fields (IDs, counts): a number of up to eight digits in one
    // store, its blanks included, when no separating blank is due.
    constexpr std::uint64_t kZeros = 0x3030303030303030ull;
    constexpr std::uint64_t kSpaces = 0x2020202020202020ull;
    const std::uint64_t eight = EightDigits(static_cast<std::uint32_t>(v));
    const int digits = 8 - (std::countr_zero(eight | (1ull << 56)) >> 3);
    if (digits < width || !separate) {
      const int length = digits > width ? digits : width;
      const std::uint64_t keep = ~0ull << (8 * (8 - digits));
      // The last `length` of the eight characters go first.
      const std::uint64_t text =
          (((eight + kZeros) & keep) | (kSpaces & ~keep)) >> (8 * (8 - length));
      std::memcpy(p, &text, 8);
      return p + length;
    }
  }
  return PutNumberAnyWidth(p, v, width, separate);
}

inline void AppendDecimal(std::string& out, std::int64_t v, int width, bool separate) {
  constexpr int kLocalWidth = 40;
  char field[FieldRoom(kLocalWidth) + kSlack];
  if (width > kLocalWidth) {
    const int length =
        CountDigits(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v)) +
        (v < 0 ? 1 : 0);
    if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
    width = 0;
    separate = false;
  }
  const bool blank_first = separate && !out.empty() && out.back() != ' ';
  const char* end = PutNumber(field, v, width, blank_first);
  out.append(field, static_cast<std::size_t>(end - field));
}

}  // namespace format_detail

// v right-aligned in `width` columns, blank-filled (a longer number widens
// the field), like printf("%*lld", width, v).
inline void AppendNumber(std::string& out, std::int64_t v, int width) {
  format_detail::AppendDecimal(out, v, width, false);
}

// A number field of a definition-file line. Where the number fills its whole
// width and the text before it is not a blank, one blank goes first, so that
// the field still reads back as a word of its own; otherwise exactly
// AppendNumber.
inline void AppendField(std::string& out, std::int64_t v, int width) {
  format_detail::AppendDecimal(out, v, width, true);
}

// s right-aligned in `width` columns (a longer text is kept whole), like "%*s".
void AppendPadded(std::string& out, std::string_view s, int width);

// Fields written straight into the end of a line, exactly as AppendField
// writes them. Reserve takes room for a batch of fields; Finish (or the
// destructor) gives back what was not used, so between batches the line
// holds exactly the characters written. No other change to the line may be
// made while a batch is open.
class FieldWriter {
 public:
  // step: the least room taken at a time. A writer that lives across many
  // lines takes room in large steps; 0 takes just what each batch needs.
  explicit FieldWriter(std::string& line, std::size_t step = 0) : line_(line), step_(step) {}
  ~FieldWriter() { Finish(); }
  FieldWriter(const FieldWriter&) = delete;
  FieldWriter& operator=(const FieldWriter&) = delete;

  // Room for `fields` more fields of `width` columns and `chars` more
  // characters of text.
  void Reserve(std::size_t fields, int width, std::size_t chars = 0) {
    const std::size_t need =
        fields * format_detail::FieldRoom(width) + chars + format_detail::kSlack;
    if (static_cast<std::size_t>(end_ - p_) < need) Grow(need);
  }
  // One field: AppendField(line, v, width).
  void Field(std::int64_t v, int width) {
    p_ = format_detail::PutNumber(p_, v, width, p_ != begin_ && p_[-1] != ' ');
  }
  void Text(std::string_view s) {
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
  }
  void Finish() {
    if (begin_ == nullptr) return;
    line_.resize(static_cast<std::size_t>(p_ - begin_));
    begin_ = p_ = end_ = nullptr;
  }
  // The length of the line so far.
  std::size_t Length() const {
    return begin_ == nullptr ? line_.size() : static_cast<std::size_t>(p_ - begin_);
  }

 protected:
  // Starts the line again at the first character of its string, whose
  // characters up to its size are room (after the string was given other
  // characters of the same size, or none).
  void Restart() {
    begin_ = line_.data();
    p_ = begin_;
    end_ = begin_ + line_.size();
  }

 private:
  void Grow(std::size_t need);

  std::string& line_;
  std::size_t step_;
  char* begin_ = nullptr;
  char* p_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace toolkit
