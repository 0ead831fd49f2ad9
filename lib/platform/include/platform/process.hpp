#pragma once
// Starting another program of the toolkit without a shell in between: the
// arguments go to it as they are, so no character of a file name can act as
// an operator.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace toolkit::platform {

// The running program's file, or empty when unknown.
std::string ProgramPath();
// The folder that holds the running program, or empty when unknown.
std::string ProgramDirectory();

// Finds `name` beside the running program first, then on PATH. Empty when
// it is in neither.
std::string FindProgram(const std::string& name);

// How a started program ended.
struct ProgramEnd {
  enum class Way {
    NotStarted,  // not found, not runnable, or waited for already
    Exited,      // `number` is its exit status
    Signal,      // ended by the signal `number` (POSIX)
    Crashed,     // ended by the exception `number` (Windows: 0xC0000005 and the like)
  };
  Way way = Way::NotStarted;
  unsigned number = 0;
};

// A program started and not yet waited for. While it runs it is the
// clean-up's running helper (ended by the signal handlers, and on Linux and
// Windows with this process). Destroying it waits for it.
class StartedProgram {
 public:
  // Starts `name` (found as FindProgram finds it) with the arguments; one
  // that cannot be started gives nothing when waited for.
  static StartedProgram Start(const std::string& name, const std::vector<std::string>& args);

  StartedProgram(StartedProgram&& other) noexcept;
  StartedProgram& operator=(StartedProgram&&) = delete;
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;
  ~StartedProgram();

  // Waits for it to end: its exit status, or nothing when it could not be
  // started (not found, not runnable) or did not end normally. Nothing for
  // a second wait.
  std::optional<int> Wait();
  // Waits for it to end and says how it ended. When it is still running
  // after `patience`, `slow` is called once, on this thread, and the wait
  // goes on. Signals reach this thread all the while, so the run's clean-up
  // can end it.
  ProgramEnd WaitForEnd(std::chrono::milliseconds patience = std::chrono::milliseconds::max(),
                        const std::function<void()>& slow = {});

 private:
  StartedProgram() = default;
  long long process_ = 0;  // the process id on POSIX, the process handle on Windows; 0: none
  int report_ = -1;        // POSIX: the pipe that tells a failed exec
};

// Runs the program with the arguments and waits for it. Its exit status, or
// nothing when it could not be started (not found, not runnable) or did not
// end normally.
std::optional<int> RunProgram(const std::string& name, const std::vector<std::string>& args);

}  // namespace toolkit::platform
