/*
 * Backs the fixed-width number fields with a table of digit pairs, blank padding and buffer
 * growth.
 */
#include "toolkit/number_format.hpp"

namespace toolkit {

namespace format_detail {

// A number n from 0 to 99 has its digits at 2n and 2n + 1: 47 is at 94 and 95.
const char kDigitPairs[200] = {
#define SHAPEKIT_PAIRS(t) \
  t, '0', t, '1', t, '2', t, '3', t, '4', t, '5', t, '6', t, '7', t, '8', t, '9'
    SHAPEKIT_PAIRS('0'), SHAPEKIT_PAIRS('1'), SHAPEKIT_PAIRS('2'), SHAPEKIT_PAIRS('3'),
    SHAPEKIT_PAIRS('4'), SHAPEKIT_PAIRS('5'), SHAPEKIT_PAIRS('6'), SHAPEKIT_PAIRS('7'),
    SHAPEKIT_PAIRS('8'), SHAPEKIT_PAIRS('9'),
#undef SHAPEKIT_PAIRS
};

}  // namespace format_detail

void AppendPadded(std::string& out, std::string_view s, int width) {
  if (static_cast<int>(s.size()) < width) out.append(width - s.size(), ' ');
  out.append(s);
}

// resize can move the text, so the write position is carried over as an offset.
void FieldWriter::Grow(std::size_t need) {
  const std::size_t used = begin_ == nullptr ? line_.size() : static_cast<std::size_t>(p_ - begin_);
  line_.resize(used + need);
  begin_ = line_.data();
  p_ = begin_ + used;
  end_ = begin_ + line_.size();
}

}  // namespace toolkit
