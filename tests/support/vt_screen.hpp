#pragma once
// A minimal 80 x 25 terminal for tests: it takes what a program wrote to a
// terminal (UTF-8 text, new lines, backspaces, ESC[2J, ESC[H, ESC[row;colH,
// ESC 7 and ESC 8) and keeps
// the resulting screen, one string of 80 columns per row.
#include <array>
#include <string>
#include <string_view>

namespace testing_support {

class VtScreen {
 public:
  VtScreen();
  void Feed(std::string_view bytes);
  // Row 1..25 with trailing blanks removed.
  std::string Row(int row) const;
  // The text from (column, row), `length` columns.
  std::string At(int column, int row, int length) const;
  // All rows, trailing blanks and empty last rows removed, joined with "\n".
  std::string Text() const;

 private:
  void Put(std::string glyph);
  void NewLine();

  std::array<std::array<std::string, 80>, 25> cells_;
  int row_ = 0;
  int column_ = 0;
  int kept_row_ = 0;
  int kept_column_ = 0;
};

// What a terminal shows of the bytes a screen kept (anything with a
// Captured() of the bytes it wrote, such as a console Screen made for tests).
template <typename CapturingScreen>
VtScreen Shown(const CapturingScreen& screen) {
  VtScreen vt;
  vt.Feed(screen.Captured());
  return vt;
}

}  // namespace testing_support
