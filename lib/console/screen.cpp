#include "console/screen.hpp"

#include <algorithm>
#include <cstdlib>

#include "fields/number_format.hpp"
#include "platform/cleanup.hpp"
#include "platform/terminal.hpp"

namespace toolkit {
namespace {

// The logo: double-line box-drawing characters only, 19 columns wide, drawn
// from column 2. Rows 2 and 4 are padded to column 21 so that the text after
// them starts at column 22.
constexpr std::string_view kLogo[4] = {
    " ════╗  ╔═══╗  ╔═══╗",
    "  ═══╣  ║   ║  ║   ║ ",
    "     ║  ║   ║  ║   ║",
    " ════╝  ╚═══╝  ╚═══╝ ",
};
// ESC 7 and ESC 8: the cursor's place kept, and taken back.
constexpr std::string_view kKeepCursor = "\0337";
constexpr std::string_view kTakeBackCursor = "\0338";

constexpr std::string_view kCredit = "3DO objects as plain text, and back again ";

// A terminal that says it takes no cursor sequences (TERM=dumb: an editor's
// shell buffer, say) is written to as a log.
bool DumbTerminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string_view(term) == "dumb";
}

}  // namespace

std::string WrapLines(std::string_view text, int width) {
  std::string wrapped;
  wrapped.reserve(text.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The columns up to each byte: the second bytes of a character take none.
    while (true) {
      int columns = 0;
      std::size_t cut = line.size();
      std::size_t blank = std::string_view::npos;
      for (std::size_t i = 0; i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xc0) == 0x80) continue;
        if (columns == width) {
          cut = i;
          break;
        }
        if (line[i] == ' ') blank = i;
        ++columns;
      }
      if (cut == line.size()) break;
      // At the last blank that leaves the line within the width; a word
      // alone longer than it is cut.
      if (line[cut] == ' ') blank = cut;
      if (blank != std::string_view::npos && blank > 0) cut = blank;
      wrapped.append(line.substr(0, cut)).push_back('\n');
      line.remove_prefix(cut);
      while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    }
    wrapped.append(line);
    if (end != std::string_view::npos) wrapped.push_back('\n');
  }
  return wrapped;
}

Screen::Screen(Mode mode, std::FILE* sink, std::FILE* error_sink)
    : mode_(mode), sink_(sink), error_sink_(error_sink) {}
Screen::Screen(Mode mode) : mode_(mode) {}
Screen::~Screen() {
  Flush();
}

Screen& Screen::Console() {
  static Screen console(platform::PrepareConsole() && !DumbTerminal() ? Mode::Terminal : Mode::Log,
                        stdout, stderr);
  return console;
}

void Screen::KeepOffStandardOutput() {
  if (sink_ == nullptr || error_sink_ == nullptr) return;
  Flush();
  std::fflush(sink_);
  sink_ = error_sink_;
  mode_ = Mode::Log;
}

void Screen::Print(std::string_view text) {
  if (IsTerminal()) Follow(text);
  if (sink_ == nullptr) {
    captured_.append(text);
    return;
  }
  pending_.append(text);
  if (pending_.size() > 4096) Flush();
}

namespace {

// The process's own streams tell the clean-up whether their last line is
// open, so that a run interrupted there ends it before saying so.
void NoteLineEnd(std::FILE* sink, std::string_view written) {
  const int fd = sink == stdout ? 1 : sink == stderr ? 2 : -1;
  if (fd < 0 || written.empty()) return;
  platform::SetOpenLine(written.back() == '\n' ? -1 : fd);
}

}  // namespace

void Screen::PrintWrapped(std::string_view text) {
  if (IsTerminal()) {
    Print(WrapLines(text, kWidth));
  } else {
    Print(text);
  }
}

void Screen::Follow(std::string_view text) {
  // cursor_.row is 0 while the cursor is not known.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch == 0x1b) {
      // The screen's own sequences: ESC 7 and ESC 8 keep and take back the
      // cursor; moves set it themselves (MoveTo).
      if (i + 1 < text.size() && text[i + 1] == '7') saved_cursor_ = cursor_;
      if (i + 1 < text.size() && text[i + 1] == '8') cursor_ = saved_cursor_;
      if (i + 1 < text.size() && text[i + 1] == '[') {
        i += 2;
        while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7e))
          ++i;
      } else {
        ++i;
      }
    } else if (cursor_.row == 0) {
      continue;
    } else if (ch == '\n') {
      ++cursor_.row;
      cursor_.column = 1;
    } else if (ch == '\r') {
      cursor_.column = 1;
    } else if (ch == '\b') {
      if (cursor_.column > 1) --cursor_.column;
    } else if ((ch & 0xc0) != 0x80) {  // not the second byte of a character
      if (cursor_.column > 80) {
        ++cursor_.row;
        cursor_.column = 1;
      }
      ++cursor_.column;
    }
  }
}

ScreenPlace Screen::Resolve(ScreenPlace place) const {
  if (place.column == 0 && place.row == 0 && helper_place_) return *helper_place_;
  return place;
}

void Screen::MakeRowForHelper() {
  // Not on the last row, where the new line would scroll the step's row.
  if (!IsTerminal() || cursor_.row < 1 || cursor_.row > 24 || cursor_.column > 80) return;
  helper_place_ = cursor_;
  Print("\n");
  Flush();
  cursor_ = {};  // the helper writes where it stands
}

void Screen::WriteKeepingCursor(ScreenPlace place, std::string_view text) {
  if (!IsTerminal()) return;
  place = Resolve(place);
  Print(kKeepCursor);
  MoveTo(place.column, place.row);
  Print(text);
  Print(kTakeBackCursor);
  Flush();
}

void Screen::Flush() {
  if (sink_ == nullptr || pending_.empty()) return;
  platform::WriteText(sink_, pending_);
  NoteLineEnd(sink_, pending_);
  pending_.clear();
}

void Screen::PrintError(std::string_view text) {
  if (IsTerminal()) {
    // Part of the one screen, in lines that fit it.
    Print(WrapLines(text, kWidth));
    return;
  }
  if (sink_ == nullptr) {
    captured_.append(text);
    captured_errors_.append(text);
    return;
  }
  if (error_sink_ == nullptr) {
    Print(text);
    return;
  }
  Flush();
  std::fflush(sink_);
  platform::WriteText(error_sink_, text);
  NoteLineEnd(error_sink_, text);
}

std::string Screen::Rule() {
  return std::string(78, '-') + "\n";
}

void Screen::PrintLine() {
  Print(Rule());
}

void Screen::PrintHeader(std::string_view title) {
  if (IsTerminal()) {
    Print("\x1b[2J\x1b[H");
    cursor_ = {1, 1};
  }
  std::string text;
  text.append(kLogo[0]).append("\n");
  text.append(kLogo[1]).append("** ").append(title).append(" ** \n");
  text.append(kLogo[2]).append("\n");
  text.append(kLogo[3]).append(kCredit).append("\n");
  Print(text);
  PrintLine();
  Flush();
}

void Screen::MoveTo(int column, int row) {
  if (!IsTerminal()) return;
  if (column < 1 || column > 80 || row < 1 || row > 25) return;
  std::string seq = "\x1b[";
  AppendNumber(seq, row, 0);
  seq.push_back(';');
  AppendNumber(seq, column, 0);
  seq.push_back('H');
  Print(seq);
  cursor_ = {column, row};
}

void Screen::Writexy(int column, int row, std::string_view text) {
  const ScreenPlace at = Resolve({column, row});
  MoveTo(at.column, at.row);
  Print(text);
  if (IsTerminal()) Flush();
}

void Screen::WriteProgress(int column, int row, std::int64_t position, std::int64_t total) {
  if (!IsTerminal()) return;
  // 64-bit arithmetic: a 32-bit product would wrap for files above 21 MB.
  const long long percent = total > 0 ? position * 100 / total : 100;
  if (percent == last_percent_ && row == last_progress_row_) return;
  last_percent_ = percent;
  last_progress_row_ = row;
  std::string text;
  AppendNumber(text, percent, 0);
  text.push_back('%');
  const ScreenPlace at = Resolve({column, row});
  if (at.column == 0 && at.row == 0) {
    // Where the cursor is, after the step's label: it stays there for the
    // next figure and for DONE.
    Print(std::string(kKeepCursor).append(text).append(kTakeBackCursor));
    Flush();
    return;
  }
  Writexy(at.column, at.row, text);
}

void Screen::Check(std::int64_t position, int room_after) {
  if (!IsTerminal()) return;
  std::string text = "byte ";
  AppendNumber(text, position, 0);
  // From column 70, or further left where a long position, and what
  // follows it, would run past column kWidth.
  const int column = std::min(70, kWidth + 1 - static_cast<int>(text.size()) - room_after);
  Writexy(column, 4, text);
}

}  // namespace toolkit
