#pragma once
// The record lines of one definition file, as its text is handed over in
// blocks: comment lines (REM) and the type line (TYP) are passed over, and
// each other line goes to `on_line` without its line end.
#include <functional>
#include <string>
#include <string_view>

namespace compare {

class DefinitionLines {
 public:
  using OnLine = std::function<void(std::string_view line)>;
  explicit DefinitionLines(OnLine on_line) : on_line_(std::move(on_line)) {}

  // A block of the text; a line may go on into the next block.
  void Take(std::string_view block);
  // The end of the text: a last line without a line end.
  void Finish();

 private:
  void Line(std::string_view line);

  OnLine on_line_;
  std::string carry_;  // the start of a line that the block did not end
};

}  // namespace compare
