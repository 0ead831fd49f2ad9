#pragma once
// The 80 x 25 text screen the programs talk to the user on.
//
// On a terminal, clearing and cursor moves are ANSI escape sequences. When
// standard output is a pipe or a file, or TERM is "dumb", no escape sequence
// is ever written: cursor moves do nothing, and the percentage display and
// the position shown by Check are left out, so a log reads line by line.
//
// The report of a stop (PrintError) is part of the one screen on a
// terminal. In a log it goes to standard error, the steps stay on standard
// output; standard output is written out first, so that both sent to one
// file read exactly as the screen would.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// A position on the screen, 1-based; (0, 0) is the cursor, wherever it is.
struct ScreenPlace {
  int column = 0;
  int row = 0;
};

// `text` with every line longer than `width` columns (UTF-8 characters)
// broken at its last blank within them, or at `width` where there is none;
// the blanks at a break are dropped.
std::string WrapLines(std::string_view text, int width);

class Screen {
 public:
  enum class Mode { Terminal, Log };

  // Writes to `sink` (normally stdout); the report of a stop goes to
  // `error_sink` in a log, when given.
  Screen(Mode mode, std::FILE* sink, std::FILE* error_sink = nullptr);
  // Keeps everything in memory (tests); see Captured().
  explicit Screen(Mode mode);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The process's screen: stdout (and stderr for the report of a stop), in
  // terminal mode when stdout is a terminal and TERM is not "dumb".
  static Screen& Console();

  bool IsTerminal() const { return mode_ == Mode::Terminal; }
  // From now on everything, the report of a stop included, goes to the
  // error sink as a log: standard output carries a file's bytes (-o -).
  // Without an error sink (a captured screen) nothing changes.
  void KeepOffStandardOutput();

  void Print(std::string_view text);
  // Print, but on a terminal every line longer than kWidth columns is
  // wrapped at its blanks (at kWidth columns where a word alone is longer),
  // so that no terminal wraps it. A log gets the text as it is.
  void PrintWrapped(std::string_view text);
  // The columns a line may take on a terminal: the 80th stays free, where
  // a character would make some terminals wrap.
  static constexpr int kWidth = 79;
  // The report of a stop: on the screen on a terminal; in a log on the error
  // sink, after everything printed so far (kept in memory: captured with the
  // rest, and in CapturedErrors too).
  void PrintError(std::string_view text);
  // 78 dashes and a new line.
  static std::string Rule();
  void PrintLine();
  // Clears the screen, prints the four banner lines with the title at
  // column 22 of row 2, then the rule on row 5.
  void PrintHeader(std::string_view title);
  // Moves the cursor to (column, row), 1-based, then prints the text. A
  // position outside the 80 x 25 screen leaves the cursor where it is.
  void Writexy(int column, int row, std::string_view text);
  // The percentage position * 100 / total at (column, row), terminal only;
  // at (0, 0) where the cursor is, which stays there. Redrawn only when the
  // figure changes.
  void WriteProgress(int column, int row, std::int64_t position, std::int64_t total);
  // "byte 886": the byte position a text reader stood at, at column 70 of
  // row 4, further left where it would not end by column kWidth with
  // `room_after` columns after it (the ERROR that follows it).
  void Check(std::int64_t position, int room_after = 0);

  // A helper program writes to the same terminal: its lines must not land
  // on the row of the step that started it. On a terminal the cursor goes
  // to the start of the next row; until the step closes, the step's place
  // at the cursor, (0, 0), is where it stood, and WriteKeepingCursor
  // writes at the step's places without moving the cursor from below what
  // the helper wrote. Nothing changes in a log.
  void MakeRowForHelper();
  bool HelperRowMade() const { return helper_place_.has_value(); }
  void WriteKeepingCursor(ScreenPlace place, std::string_view text);

  // The step whose label is on the screen and not yet finished: a stop
  // shows its ERROR at the place given (see ReportFatalStop). Drivers open
  // and close their steps (console/steps.hpp); none is open at first.
  void OpenStep(ScreenPlace error_at) { open_step_ = error_at; }
  void CloseStep() {
    open_step_.reset();
    helper_place_.reset();
  }
  std::optional<ScreenPlace> open_step() const { return open_step_; }

  const std::string& Captured() const { return captured_; }
  const std::string& CapturedErrors() const { return captured_errors_; }
  void Flush();

 private:
  void MoveTo(int column, int row);
  // The place (0, 0) stands for: after a helper's row was made, where the
  // cursor stood before.
  ScreenPlace Resolve(ScreenPlace place) const;
  // Follows the cursor through text written on a terminal.
  void Follow(std::string_view text);

  Mode mode_;
  std::FILE* sink_ = nullptr;
  std::FILE* error_sink_ = nullptr;
  std::string pending_;
  std::string captured_;
  std::string captured_errors_;
  std::optional<ScreenPlace> open_step_;
  long long last_percent_ = -1;
  int last_progress_row_ = -1;
  // The cursor on a terminal, once the screen was cleared (0: not known).
  ScreenPlace cursor_;
  ScreenPlace saved_cursor_;
  std::optional<ScreenPlace> helper_place_;
};

}  // namespace toolkit
