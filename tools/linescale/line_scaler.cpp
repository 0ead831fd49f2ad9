/*
 * Walks a text once from left to right, copying words and other bytes and rescaling the numbers
 * that stand alone. Run decides from the current byte what starts there and hands numbers to Take,
 * which finds the end and checks the neighbours. Integers then go through ScaleLong and numbers
 * with a fraction through ScaleRounded, and both results are formatted by WriteDigits. A number
 * that cannot be scaled ends the run through Refuse, so no partial text is returned.
 */
#include "linescale/line_scaler.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "fields/number_format.hpp"
#include "scaling/scaling.hpp"
#include "stop/fatal.hpp"

namespace linescale {
namespace {

using toolkit::IsDecimalDigit;
using toolkit::IsTextWordByte;

// Fractions are scaled as the whole number of their digits; below 2^39 its
// product with a 24-bit significand stays below 2^63.
constexpr std::uint64_t kMaxFractionDigitsValue = std::uint64_t{1} << 39;

// n x factor, rounded half away from zero; nothing when it does not fit 63 bits.
std::optional<std::int64_t> ScaleRounded(std::int64_t n, float factor) {
  if (n == 0 || factor == 0.0f) return 0;
  int exponent = 0;
  const float mantissa = std::frexp(factor, &exponent);
  // The factor equals significand x 2^(exponent - 24) exactly, so the product needs only integers.
  // For 25 x 1.5 the significand is 12582912 and the shift -23: 314572800 / 2^23 is 37 with a rest
  // of 2^22, exactly one half, which rounds up to 38.
  const auto significand = static_cast<std::int64_t>(std::ldexp(mantissa, 24));
  const bool negative = (n < 0) != (significand < 0);
  const auto magnitude = static_cast<std::uint64_t>(n < 0 ? -n : n) *
                         static_cast<std::uint64_t>(significand < 0 ? -significand : significand);
  const int shift = exponent - 24;
  std::uint64_t result;
  if (shift >= 0) {
    // Tested before shifting, since bits pushed out at the top would be lost unnoticed.
    if (shift >= 63 || magnitude > (std::uint64_t{1} << (63 - shift)) - 1) return std::nullopt;
    result = magnitude << shift;
  } else if (-shift >= 64) {
    // The product is below 2^63, and a shift by 64 or more would be undefined.
    result = 0;  // below one half
  } else {
    const int right = -shift;
    result = magnitude >> right;
    const std::uint64_t rest = magnitude - (result << right);
    if (rest >= std::uint64_t{1} << (right - 1)) ++result;
  }
  if (result > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return std::nullopt;
  }
  const auto r = static_cast<std::int64_t>(result);
  return negative ? -r : r;
}

// A number found in the text: [begin, end) with its parts.
struct Number {
  std::size_t begin;
  std::size_t end;
  char sign;                  // '+', '-' or 0
  std::string_view whole;     // the digits before the point
  std::string_view fraction;  // the digits after it (empty: an integer)
};

class Scaler {
 public:
  Scaler(std::string_view text, float factor, std::string_view name)
      : text_(text), factor_(factor), name_(name) {
    out_.reserve(text.size() + text.size() / 8);
  }

  std::string Run() {
    std::size_t i = 0;
    while (i < text_.size()) {
      const char c = text_[i];
      if (IsTextWordByte(c) && !IsDecimalDigit(c)) {
        // A word: digits inside it ("x25", "_3") are no numbers.
        const std::size_t from = i;
        while (i < text_.size() && IsTextWordByte(text_[i]))
          ++i;
        out_.append(text_.substr(from, i - from));
      } else if (IsDecimalDigit(c) || (IsSign(c) && i + 1 < text_.size() &&
                                       IsDecimalDigit(text_[i + 1]) && !Joined(i))) {
        i = Take(i);
      } else {
        out_.push_back(c);
        ++i;
      }
    }
    // Moves the result out, so a Scaler serves for one run.
    return std::move(out_);
  }

 private:
  static bool IsSign(char c) { return c == '+' || c == '-'; }

  // True when the byte before `at` joins a number starting there to the
  // text before it.
  bool Joined(std::size_t at) const {
    return at > 0 && (IsTextWordByte(text_[at - 1]) || text_[at - 1] == '.');
  }

  // Reads the number at `at` and writes it, rescaled when it stands alone.
  std::size_t Take(std::size_t at) {
    Number n{at, at, 0, {}, {}};
    std::size_t i = at;
    if (IsSign(text_[i])) n.sign = text_[i++];
    const std::size_t whole = i;
    while (i < text_.size() && IsDecimalDigit(text_[i]))
      ++i;
    n.whole = text_.substr(whole, i - whole);
    // A point counts only with a digit after it: in "5." the number is 5 and the point is copied
    // by Run.
    if (i + 1 < text_.size() && text_[i] == '.' && IsDecimalDigit(text_[i + 1])) {
      const std::size_t fraction = ++i;
      while (i < text_.size() && IsDecimalDigit(text_[i]))
        ++i;
      n.fraction = text_.substr(fraction, i - fraction);
    }
    n.end = i;
    const bool followed =
        i < text_.size() && (IsTextWordByte(text_[i]) || (text_[i] == '.' && i + 1 < text_.size() &&
                                                          IsDecimalDigit(text_[i + 1])));
    // "1.2.3" takes two calls: the first stops after "1.2" and sees ".3" following, the second
    // starts at the 3 and sees the point before it. Both copy their digits unchanged.
    if (Joined(at) || followed) {
      out_.append(text_.substr(at, i - at));
    } else if (n.fraction.empty()) {
      WriteInteger(n);
    } else {
      WriteFraction(n);
    }
    return i;
  }

  void WriteInteger(const Number& n) {
    const std::string_view digits = Significant(n.whole);
    std::int64_t v = 0;
    std::optional<std::int32_t> scaled;
    // Counted without leading zeros; ten digits cover every 32-bit value and cannot overflow v.
    if (digits.size() <= 10) {
      std::from_chars(digits.data(), digits.data() + digits.size(), v);
      if (n.sign == '-') v = -v;
      // The number itself must fit too: 2147483648 is refused even with a factor of 0.5.
      if (v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max()) {
        scaled = toolkit::ScaleLong(static_cast<std::int32_t>(v), factor_);
      }
    }
    if (!scaled) Refuse(n, "does not fit 32 bits when scaled");
    WriteDigits(n, *scaled, 0);
  }

  void WriteFraction(const Number& n) {
    // The point is dropped for the arithmetic and put back by WriteDigits: "12.50" x 1.5 becomes
    // 1250 x 1.5 = 1875, written "18.75".
    std::string all(n.whole);
    all.append(n.fraction);
    const std::string_view digits = Significant(all);
    std::uint64_t v = 0;
    if (digits.size() > 12) Refuse(n, "has too many digits to be rescaled");
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Twelve digits can still pass the limit of 549755813888, as in "999999999.999".
    if (v >= kMaxFractionDigitsValue) Refuse(n, "has too many digits to be rescaled");
    const auto signed_v = static_cast<std::int64_t>(v);
    const auto scaled = ScaleRounded(n.sign == '-' ? -signed_v : signed_v, factor_);
    if (!scaled) Refuse(n, "is too large when scaled");
    WriteDigits(n, *scaled, n.fraction.size());
  }

  // The value with `decimals` digits after the point. Leading zeros of the
  // original number ("007") keep its width; a '+' stays unless the result is
  // negative.
  void WriteDigits(const Number& n, std::int64_t value, std::size_t decimals) {
    const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    std::string digits(buffer, end);
    std::size_t whole_width = 1;
    if (n.whole.size() > 1 && n.whole[0] == '0') whole_width = n.whole.size();
    // Zeros fill up to the kept width plus the decimals, so a digit always precedes the point:
    // "0.05" x 0.5 gives 3, padded to "003" and written "0.03". A longer result simply grows.
    if (digits.size() < whole_width + decimals) {
      digits.insert(0, whole_width + decimals - digits.size(), '0');
    }
    // The sign comes from the result, so "-1" x 0.5, truncated to zero, is written "0".
    if (value < 0) {
      out_.push_back('-');
    } else if (n.sign == '+') {
      out_.push_back('+');
    }
    out_.append(digits, 0, digits.size() - decimals);
    if (decimals > 0) {
      out_.push_back('.');
      out_.append(digits, digits.size() - decimals, decimals);
    }
  }

  static std::string_view Significant(std::string_view digits) {
    const auto first = digits.find_first_not_of('0');
    // All zeros still yield one digit, so from_chars has something to read.
    return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
  }

  [[noreturn]] void Refuse(const Number& n, std::string_view what) const {
    std::string message = "Number ";
    message.append(text_.substr(n.begin, n.end - n.begin));
    message += " on line ";
    // The line is counted only here, as the run ends anyway.
    toolkit::AppendNumber(
        message,
        1 + std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(n.begin), '\n'),
        0);
    message += " of ";
    message.append(name_);
    message += ' ';
    message.append(what);
    toolkit::StopRun(std::move(message));
  }

  // A view, as are the parts in Number: the caller's text must outlive the Scaler.
  std::string_view text_;
  float factor_;
  std::string_view name_;
  std::string out_;
};

}  // namespace

std::string ScaleNumbers(std::string_view text, float factor, std::string_view name) {
  return Scaler(text, factor, name).Run();
}

}  // namespace linescale
