#pragma once
// Warnings: what a conversion that succeeded wants the user to know because
// its result will not read back as the user wrote it (an ID given twice, a
// vertex no flavor names, a header that does not fit its file, ...).
//
// They are collected while the steps run and printed after the steps, before
// the final rule, one line each: at most kShown lines, then one line that
// counts the rest. They never change the exit status or the output.
#include <cstddef>
#include <string>
#include <vector>

namespace toolkit {

class Screen;

class Warnings {
 public:
  static constexpr std::size_t kShown = 20;

  // `text` without the "Warning: " prefix and without a line end.
  void Add(std::string text);
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  // The lines kept so far (at most kShown), without their prefix.
  const std::vector<std::string>& Shown() const { return shown_; }

  // "Warning: ..." lines, and "Warning: N more warnings not shown" when
  // there were more than kShown.
  std::string Text() const;
  void Print(Screen& screen) const;

 private:
  std::vector<std::string> shown_;
  std::size_t count_ = 0;
};

}  // namespace toolkit
