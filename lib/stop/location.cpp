#include "stop/location.hpp"

#include "fields/number_format.hpp"

namespace toolkit {
namespace {

// The word at fault as the location line quotes it: a long word is cut, and
// a control byte (which would move the cursor or end a terminal's line) is
// shown as '?'.
void AppendQuoted(std::string& out, std::string_view word) {
  constexpr std::size_t kShown = 40;
  out += ": \"";
  for (const char c : word.substr(0, kShown)) {
    out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
  }
  if (word.size() > kShown) out += "...";
  out += '"';
}

}  // namespace

std::string Location::Text() const {
  if (file.empty()) return {};
  std::string text;
  if (!in_text()) {
    if (!byte) return file;
    text = "byte ";
    AppendNumber(text, *byte, 0);
    text.append(" of ").append(file);
    return text;
  }
  text = file + ", line ";
  AppendNumber(text, line, 0);
  if (byte) {
    text += ", byte ";
    AppendNumber(text, *byte, 0);
  }
  if (!word.empty()) AppendQuoted(text, word);
  return text;
}

}  // namespace toolkit
