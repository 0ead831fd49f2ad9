#include "toolkit/text_reader.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "toolkit/fatal.hpp"
#include "toolkit/files.hpp"
#include "toolkit/number_format.hpp"
#include "toolkit/screen.hpp"

namespace toolkit {
namespace {

// The white space of the definition files: blank, tab, LF, VT, FF, CR.
constexpr std::array<bool, 256> kSpace = [] {
  std::array<bool, 256> space{};
  for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
    space[c] = true;
  return space;
}();

bool IsSpace(char c) {
  return kSpace[static_cast<unsigned char>(c)];
}

std::uint64_t Load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Eight characters at a time (little-endian order: the first character in
// the low byte).
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kZeros = 0x3030303030303030ull;

// How many of the eight characters, from the first, are decimal digits. A
// carry out of a byte can only come from a byte that is not a digit, so it
// never hides the first one that is not.
int DigitRun(std::uint64_t x) {
  const std::uint64_t above_nine = x + 0x4646464646464646ull;
  const std::uint64_t at_least_zero = (x | kHighBits) - kZeros;
  const std::uint64_t other = (above_nine | ~at_least_zero | x) & kHighBits;
  return other == 0 ? 8 : std::countr_zero(other) >> 3;
}

// The value of the first n (1..8) characters, all digits: the digits are
// moved to the high end behind leading zeros (the characters after them,
// and any borrow they cause, are shifted out), then combined in pairs,
// fours and eights by multiplications.
std::uint64_t DigitsValue(std::uint64_t x, int n) {
  std::uint64_t v = (x - kZeros) << (8 * (8 - n));
  v = v * 10 + (v >> 8);
  return (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
         32;
}

}  // namespace

bool ParseWholeNumber(std::string_view word, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
    negative = word[0] == '-';
    i = 1;
  }
  if (i == word.size() || word.size() - i > 18) {
    // No digits, or more digits than any valid value needs (leading zeros
    // beyond that are refused too: no 32-bit field is written that way).
    return false;
  }
  std::int64_t value = 0;
  for (; i < word.size(); ++i) {
    const auto digit = static_cast<unsigned char>(word[i] - '0');
    if (digit > 9) return false;  // one sign only, then digits only
    value = 10 * value + digit;
  }
  if (negative) value = -value;
  if (value < lo || value > hi) return false;
  out = value;
  return true;
}

std::size_t TextReader::SkipSpace(std::size_t i) const {
  const char* const text = text_.data();
  const std::size_t end = end_;
  for (;;) {
    // Fields are right-aligned in wide columns: blanks come in runs, eight
    // of them are passed over at a time.
    if constexpr (std::endian::native == std::endian::little) {
      constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
      while (i + 8 <= end) {
        const std::uint64_t other = Load8(text + i) ^ kBlanks;
        if (other != 0) {
          i += static_cast<std::size_t>(std::countr_zero(other) >> 3);
          break;
        }
        i += 8;
      }
    }
    if (i >= end || !IsSpace(text[i])) return i;
    ++i;  // a line end or a tab, or a blank near the end of the text
  }
}

bool TextReader::ReadWholeNumber(std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  const char* const text = text_.data();
  const std::size_t end = end_;
  std::size_t i = SkipSpace(pos_);
  const std::size_t start = i;
  if (i >= end) return false;
  const bool negative = text[i] == '-';
  if (negative || text[i] == '+') ++i;
  const std::size_t digits = i;
  std::uint64_t value = 0;
  bool more = true;  // the digits may go on after the first eight
  if constexpr (std::endian::native == std::endian::little) {
    if (i + 8 <= end) {
      const std::uint64_t x = Load8(text + i);
      const int n = DigitRun(x);
      if (n == 0) return false;
      value = DigitsValue(x, n);
      i += static_cast<std::size_t>(n);
      more = n == 8;
    }
  }
  if (more) {
    for (const std::size_t limit = std::min(end, digits + 18); i < limit; ++i) {
      const auto digit = static_cast<unsigned char>(text[i] - '0');
      if (digit > 9) break;
      value = 10 * value + digit;
    }
  }
  // Anything but 1 to 18 digits up to the end of the word is left to the
  // word-by-word path, which refuses it.
  if (i == digits || (i < end && !IsSpace(text[i]))) return false;
  const auto signed_value =
      negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  if (signed_value < lo || signed_value > hi) return false;
  word_start_ = start;
  pos_ = i;
  out = signed_value;
  return true;
}

TextReader::TextReader(std::string name, std::string label, std::string text)
    : name_(std::move(name)), label_(std::move(label)), text_(std::move(text)) {
  end_ = std::min(text_.find('\x1a'), text_.size());
}

TextReader TextReader::FromFile(const std::string& path, std::string label) {
  return TextReader(path, std::move(label), ReadWholeText(path));
}

std::string_view TextReader::ReadWord() {
  std::size_t i = SkipSpace(pos_);
  const std::size_t start = i;
  while (i < end_ && !IsSpace(text_[i]))
    ++i;
  if (start < end_) word_start_ = start;
  pos_ = i;
  return std::string_view(text_).substr(start, i - start);
}

void TextReader::SkipLine() {
  if (pos_ >= end_) return;
  const auto nl = text_.find('\n', pos_);
  pos_ = nl == std::string::npos || nl >= end_ ? std::max(pos_, end_) : nl + 1;
}

std::int32_t TextReader::ToLong(std::string_view word) {
  std::int64_t v;
  if (!ParseWholeNumber(word, -2147483648LL, 4294967295LL, v)) Stop("Invalid number in " + label_);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

std::int32_t TextReader::ReadLongByWord() {
  const auto word = ReadWord();
  if (word.empty()) word_start_ = pos_;
  return ToLong(word);
}

std::int16_t TextReader::ReadIntByWord() {
  std::int64_t v;
  const auto word = ReadWord();
  if (word.empty()) word_start_ = pos_;
  if (!ParseWholeNumber(word, -32768, 65535, v)) Stop("Invalid number in " + label_);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

std::string TextReader::Where() const {
  return WhereAt(word_start_);
}

std::string TextReader::WhereAt(std::size_t position) const {
  if (!line_feeds_found_) {
    for (auto at = text_.find('\n'); at != std::string::npos; at = text_.find('\n', at + 1))
      line_feeds_.push_back(at);
    line_feeds_found_ = true;
  }
  const auto upto = std::min(position, text_.size());
  const auto before = std::lower_bound(line_feeds_.begin(), line_feeds_.end(), upto);
  std::string where = name_ + ", line ";
  AppendNumber(where, 1 + (before - line_feeds_.begin()), 0);
  return where;
}

std::string_view TextReader::WordAt(std::size_t position) const {
  std::size_t i = std::min(position, end_);
  while (i < end_ && !IsSpace(text_[i]))
    ++i;
  return std::string_view(text_).substr(std::min(position, end_), i - std::min(position, end_));
}

void TextReader::Stop(std::string message) {
  StopAt(column_, row_, std::move(message));
}

void TextReader::StopAt(int column, int row, std::string message) {
  if (screen_ != nullptr) screen_->Check(Offset());
  QuickEnd(column, row, std::move(message), Where());
}

}  // namespace toolkit
