#pragma once
// Fatal stops. Library code never exits: a stop throws one FatalStop that
// carries what the screen must show; the program's main catches it, prints
// it (ReportFatalStop), lets every open file close, and ends with its status.
#include <exception>
#include <string>

namespace toolkit {

class Screen;

class FatalStop : public std::exception {
 public:
  enum class Kind {
    QuickEnd,   // "ERROR" at a status position, the message, the rule, "Couldn't finish conversion"
    FileError,  // "ERROR: Can't open file: %12s"
    WriteError,  // "ERROR: Can't write file: %12s"
    Syntax,      // "Syntax error:" and the usage line
  };

  FatalStop(Kind kind, int column, int row, std::string message, std::string where = {})
      : kind_(kind),
        column_(column),
        row_(row),
        message_(std::move(message)),
        where_(std::move(where)) {}

  Kind kind() const { return kind_; }
  int column() const { return column_; }
  int row() const { return row_; }
  // The message, or the file name of a file error, or the usage line.
  const std::string& message() const { return message_; }
  // Where in a definition file the stop was caused ("flavor.def, line 57"), or empty.
  const std::string& where() const { return where_; }
  // A line shown after the message (and after where it was caused) that
  // tells what the stop left of the user's files, or empty.
  const std::string& note() const { return note_; }
  void set_note(std::string note) { note_ = std::move(note); }
  // 2 for a command-line error, 1 for every other stop.
  int ExitStatus() const { return kind_ == Kind::Syntax ? 2 : 1; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  Kind kind_;
  int column_;
  int row_;
  std::string message_;
  std::string where_;
  std::string note_;
};

// "ERROR" at (column, row) (at the cursor when the position is off the
// screen, as column 0, row 0 is), then the message.
[[noreturn]] void QuickEnd(int column, int row, std::string message, std::string where = {});
[[noreturn]] void FileError(std::string name);
[[noreturn]] void WriteError(std::string name);
// usage: the line after "Syntax error:", e.g. "     unshape <3do file>".
[[noreturn]] void SyntaxError(std::string usage);

// The screen text of a stop, exactly as the user sees it.
void ReportFatalStop(Screen& screen, const FatalStop& stop);

}  // namespace toolkit
