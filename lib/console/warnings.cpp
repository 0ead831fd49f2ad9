/*
 * Collects warnings for one printout: Add keeps texts up to kShown but counts them all, and Text
 * turns both into lines.
 */
#include "console/warnings.hpp"

#include "console/screen.hpp"
#include "fields/number_format.hpp"

namespace toolkit {

void Warnings::Add(std::string text) {
  ++count_;
  if (shown_.size() < kShown) shown_.push_back(std::move(text));
}

std::string Warnings::Text() const {
  std::string text;
  for (const auto& line : shown_)
    text.append("Warning: ").append(line).push_back('\n');
  // With kShown texts kept and count_ three higher, the closing line reports 3 more.
  if (count_ > shown_.size()) {
    text += "Warning: ";
    AppendNumber(text, static_cast<long long>(count_ - shown_.size()), 0);
    text += " more warnings not shown\n";
  }
  return text;
}

void Warnings::Print(Screen& screen) const {
  if (!empty()) screen.PrintWrapped(Text());
}

}  // namespace toolkit
