#pragma once
// A built program run on a real terminal: a tmux server of its own (its own
// socket, no user configuration) with one 80 x 25 window and no status line,
// so that the pane is exactly the screen the programs are made for. The
// pane's final content is what a user would have seen.
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// True when a tmux program can be started.
bool HasTmux();

struct TerminalRun {
  int status = -1;  // the program's exit status, -1 when it did not end in time
  // The 25 rows of the pane, trailing blanks and empty last rows removed,
  // joined with "\n" (the form of VtScreen::Text()).
  std::string screen;
};

// Runs the program (a name in build/bin, or a path) with the arguments in
// `dir`, on the terminal, waits for it to end and captures the pane.
TerminalRun RunInTerminal(const std::filesystem::path& dir, const std::string& program,
                          const std::vector<std::string>& args);

}  // namespace testing_support
