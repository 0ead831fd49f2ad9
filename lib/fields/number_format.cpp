/*
 * Holds the out-of-line part of number formatting: the digit pair table, the general field writer
 * behind PutNumber, text padding and the growth of FieldWriter's line.
 */
#include "fields/number_format.hpp"

namespace toolkit {

namespace format_detail {

const char kDigitPairs[200] = {
#define SHAPEKIT_PAIRS(t) \
  t, '0', t, '1', t, '2', t, '3', t, '4', t, '5', t, '6', t, '7', t, '8', t, '9'
    SHAPEKIT_PAIRS('0'), SHAPEKIT_PAIRS('1'), SHAPEKIT_PAIRS('2'), SHAPEKIT_PAIRS('3'),
    SHAPEKIT_PAIRS('4'), SHAPEKIT_PAIRS('5'), SHAPEKIT_PAIRS('6'), SHAPEKIT_PAIRS('7'),
    SHAPEKIT_PAIRS('8'), SHAPEKIT_PAIRS('9'),
#undef SHAPEKIT_PAIRS
};

char* PutNumberAnyWidth(char* p, std::int64_t v, int width, bool separate) {
  const bool negative = v < 0;
  // Negating as unsigned keeps the smallest 64-bit value defined.
  const std::uint64_t u =
      negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  const int length = CountDigits(u) + (negative ? 1 : 0);
  // For -42 in 6 columns length is 3: six blanks, digits in the last two places, the sign at
  // p[-3].
  if (length < width) {
    std::memset(p, ' ', static_cast<std::size_t>(width));
    p += width;
  } else {
    if (separate) *p++ = ' ';
    p += length;
  }
  WriteDigits(p, u);
  if (negative) p[-length] = '-';
  return p;
}

}  // namespace format_detail

void AppendPadded(std::string& out, std::string_view s, int width) {
  if (static_cast<int>(s.size()) < width) out.append(width - s.size(), ' ');
  out.append(s);
}

void FieldWriter::Grow(std::size_t need) {
  // Taken before the resize, which may move the characters and leave the old pointers dangling.
  const std::size_t used = Length();
  line_.resize(used + std::max(need, step_));
  begin_ = line_.data();
  p_ = begin_ + used;
  end_ = begin_ + line_.size();
}

}  // namespace toolkit
