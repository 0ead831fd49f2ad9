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
constexpr std::string_view kCredit = "3DO objects as plain text, and back again ";

// A terminal that says it takes no cursor sequences (TERM=dumb: an editor's
// shell buffer, say) is written to as a log.
bool DumbTerminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string_view(term) == "dumb";
}

}  // namespace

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

void Screen::Flush() {
  if (sink_ == nullptr || pending_.empty()) return;
  platform::WriteText(sink_, pending_);
  NoteLineEnd(sink_, pending_);
  pending_.clear();
}

void Screen::PrintError(std::string_view text) {
  if (sink_ == nullptr) {
    captured_.append(text);
    if (!IsTerminal()) captured_errors_.append(text);
    return;
  }
  if (IsTerminal() || error_sink_ == nullptr) {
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
  if (IsTerminal()) Print("\x1b[2J\x1b[H");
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
}

void Screen::Writexy(int column, int row, std::string_view text) {
  MoveTo(column, row);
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
  Writexy(column, row, text);
}

void Screen::Check(std::int64_t position) {
  if (!IsTerminal()) return;
  std::string text = "byte ";
  AppendNumber(text, position, 0);
  // From column 70, or further left where a long position would run past
  // the screen's last column.
  const int column = std::min(70, 81 - static_cast<int>(text.size()));
  Writexy(column, 4, text);
}

}  // namespace toolkit
