#pragma once
// Fatal stops. Library code never exits: a stop throws one FatalStop that
// carries what went wrong and where (a Location), never where it goes on
// the screen; the program's main catches it, prints it (ReportFatalStop) at
// the step the driver had open, lets every open file close, and ends with
// its status.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "stop/location.hpp"

namespace toolkit {

class FatalStop : public std::exception {
 public:
  enum class Kind {
    Conversion,   // "ERROR" at the open step, the message, the rule, "Couldn't finish conversion"
    CantOpen,     // "ERROR: Can't open file: %12s"
    CantWrite,    // "ERROR: Can't write file: %12s"
    CommandLine,  // "Syntax error:" and the usage line
  };

  FatalStop(Kind kind, std::string message, Location where = {})
      : kind_(kind), message_(std::move(message)), where_(std::move(where)) {}

  Kind kind() const { return kind_; }
  // The message, or the file name of a file error, or the usage line.
  const std::string& message() const { return message_; }
  // Where the stop was caused (a word of a definition file, a byte of an
  // object), or empty.
  const Location& where() const { return where_; }
  // Lines that explain the stop (why a helper failed, what to do instead),
  // shown after the message and where it was caused, before the note.
  const std::vector<std::string>& lines() const { return lines_; }
  void add_line(std::string line) { lines_.push_back(std::move(line)); }
  // A line shown after the message (and after where it was caused) that
  // tells what the stop left of the user's files, or empty.
  const std::string& note() const { return note_; }
  void set_note(std::string note) { note_ = std::move(note); }
  // 2 for a command-line error, 1 for every other stop.
  int ExitStatus() const { return kind_ == Kind::CommandLine ? 2 : 1; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  Kind kind_;
  std::string message_;
  Location where_;
  std::vector<std::string> lines_;
  std::string note_;
};

// "ERROR" at the step that is open on the screen (see Screen::OpenStep),
// then the message and where it was caused.
[[noreturn]] void StopRun(std::string message, Location where = {});
// The same with lines that explain it (FatalStop::lines).
[[noreturn]] void StopRun(std::string message, Location where, std::vector<std::string> lines);
// A file that cannot be opened or written. The line after the message says
// why, in the system's words as errno gives them when the call fails
// ("missing.3do: no such file"); none when errno holds no reason.
[[noreturn]] void StopCantOpen(std::string name);
[[noreturn]] void StopCantOpen(std::string name, std::vector<std::string> lines);
[[noreturn]] void StopCantWrite(std::string name);
// A file that cannot be opened for the reason given ("read-only").
[[noreturn]] void StopCantOpenBecause(std::string name, std::string_view reason);
// The reason line of a file error: "<name>: <what errno `error` says>", or
// empty for no error.
std::string ReasonLine(std::string_view name, int error);
// usage: the line after "Syntax error:", e.g. "     unshape <3do file>".
[[noreturn]] void StopWithUsage(std::string usage);

}  // namespace toolkit
