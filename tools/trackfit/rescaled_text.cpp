/*
 * Walks two texts in step, one cursor each: where both stand at a number, each cursor skips its
 * own number whatever its length, and elsewhere the bytes must agree one for one. The first
 * disagreement ends the walk with the line reached in the second text, counted by the newlines
 * stepped over.
 */
#include "trackfit/rescaled_text.hpp"

#include "scaling/scaling.hpp"

namespace trackfit {
namespace {

using toolkit::IsDecimalDigit;
using toolkit::IsTextWordByte;

// A cursor over one of the two texts.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  char Byte() const { return text_[at_]; }
  void Step() {
    if (text_[at_] == '\n') ++line_;
    ++at_;
  }
  std::size_t line() const { return line_; }

  // True when a number starts here (see the header).
  bool AtNumber() const {
    const char before = at_ > 0 ? text_[at_ - 1] : ' ';
    if (IsTextWordByte(before)) return false;
    const char c = text_[at_];
    if (IsDecimalDigit(c)) return true;
    return (c == '+' || c == '-') && before != '.' && at_ + 1 < text_.size() &&
           IsDecimalDigit(text_[at_ + 1]);
  }
  void SkipNumber() {
    if (!IsDecimalDigit(text_[at_])) ++at_;  // the sign
    SkipDigits();
    // A point belongs to the number only with a digit after it: "1.50" is skipped whole, while
    // "12." leaves its point to be compared as text.
    if (at_ + 1 < text_.size() && text_[at_] == '.' && IsDecimalDigit(text_[at_ + 1])) {
      ++at_;
      SkipDigits();
    }
  }

 private:
  void SkipDigits() {
    while (at_ < text_.size() && IsDecimalDigit(text_[at_]))
      ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
};

}  // namespace

std::optional<std::size_t> LineNotRescaledFrom(std::string_view given, std::string_view rescaled) {
  Cursor before(given);
  Cursor after(rescaled);
  while (!before.AtEnd() && !after.AtEnd()) {
    const bool number = before.AtNumber();
    if (number != after.AtNumber()) return after.line();
    if (number) {
      before.SkipNumber();
      after.SkipNumber();
    } else {
      if (before.Byte() != after.Byte()) return after.line();
      before.Step();
      after.Step();
    }
  }
  // Both must run out together, or the longer text has an unmatched tail.
  if (before.AtEnd() && after.AtEnd()) return std::nullopt;
  return after.line();
}

}  // namespace trackfit
