#include "toolkit/number_format.hpp"

#include <charconv>

namespace toolkit {

void AppendNumber(std::string& out, std::int64_t v, int width) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, v);
  const auto length = static_cast<int>(result.ptr - digits);
  if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
  out.append(digits, result.ptr);
}

void AppendField(std::string& out, std::int64_t v, int width) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, v);
  const auto length = static_cast<int>(result.ptr - digits);
  if (length < width) {
    out.append(static_cast<std::size_t>(width - length), ' ');
  } else if (!out.empty() && out.back() != ' ') {
    out.push_back(' ');
  }
  out.append(digits, result.ptr);
}

void AppendPadded(std::string& out, std::string_view s, int width) {
  if (static_cast<int>(s.size()) < width) out.append(width - s.size(), ' ');
  out.append(s);
}

}  // namespace toolkit
