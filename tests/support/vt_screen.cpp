/*
 * Plays terminal output into a grid of cells, one glyph each, which can then be read back as text.
 * Feed handles the controls and passes other characters to Put, which wraps through NewLine. The
 * cursor counts from 0, while escape sequences and the reading methods count from 1.
 */
#include "support/vt_screen.hpp"

#include <cstdlib>

namespace testing_support {

VtScreen::VtScreen() {
  for (auto& row : cells_)
    row.fill(" ");
}

// Goes to column 0 as well, so a bare LF acts as CR LF. On the last row the screen scrolls up and
// the cursor stays there.
void VtScreen::NewLine() {
  column_ = 0;
  if (row_ < 24) {
    ++row_;
    return;
  }
  for (int r = 0; r < 24; ++r)
    cells_[r] = cells_[r + 1];
  cells_[24].fill(" ");
}

void VtScreen::Put(std::string glyph) {
  // Wrapping waits for the next glyph: after 80 glyphs the column is 80, and a new line then moves
  // down one row, not two.
  if (column_ >= 80) NewLine();
  cells_[row_][column_++] = std::move(glyph);
}

void VtScreen::Feed(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < bytes.size() && !(bytes[j] >= '@' && bytes[j] <= '~'))
        ++j;
      const std::string params(bytes.substr(i + 2, j - i - 2));
      const char final = j < bytes.size() ? bytes[j] : 0;
      if (final == 'J' && params == "2") {
        for (auto& row : cells_)
          row.fill(" ");
      } else if (final == 'H') {
        // ESC[H alone goes home; ESC[6;39H sets row 5 and column 38.
        int r = 1, col = 1;
        if (const auto semi = params.find(';'); semi != std::string::npos) {
          r = std::atoi(params.substr(0, semi).c_str());
          col = std::atoi(params.substr(semi + 1).c_str());
        }
        row_ = r - 1;
        column_ = col - 1;
      }
      i = j + 1;
      continue;
    }
    if (c == 0x1b && i + 1 < bytes.size() && (bytes[i + 1] == '7' || bytes[i + 1] == '8')) {
      if (bytes[i + 1] == '7') {
        kept_row_ = row_;
        kept_column_ = column_;
      } else {
        row_ = kept_row_;
        column_ = kept_column_;
      }
      i += 2;
      continue;
    }
    if (c == '\b') {
      if (column_ > 0) --column_;
      ++i;
      continue;
    }
    if (c == '\n') {
      NewLine();
      ++i;
      continue;
    }
    if (c == '\r') {
      column_ = 0;
      ++i;
      continue;
    }
    // The lead byte gives the UTF-8 length, so a three-byte box character fills one cell.
    std::size_t len = 1;
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    Put(std::string(bytes.substr(i, len)));
    i += len;
  }
}

std::string VtScreen::Row(int row) const {
  std::string text;
  for (const auto& cell : cells_[row - 1])
    text += cell;
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

std::string VtScreen::At(int column, int row, int length) const {
  std::string text;
  for (int c = column - 1; c < column - 1 + length && c < 80; ++c)
    text += cells_[row - 1][c];
  return text;
}

std::string VtScreen::Text() const {
  std::string all;
  int last = 25;
  // Stops at row 1, so a blank screen gives an empty string; blank rows above the last filled one
  // stay.
  while (last > 1 && Row(last).empty())
    --last;
  for (int r = 1; r <= last; ++r)
    all += Row(r) + (r < last ? "\n" : "");
  return all;
}

}  // namespace testing_support
