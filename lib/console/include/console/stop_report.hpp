#pragma once
// The screen text of a fatal stop: where "ERROR" goes, the message, where the
// stop was caused, and how the report ends for each kind of stop.
#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "stop/fatal.hpp"

namespace toolkit {

// What the screen text of a stop depends on besides the stop itself.
struct StopContext {
  // The program's name: a command-line error ends with the line
  // Try "<program> --help" for more. None when empty.
  std::string_view program;
  // False for a program that converts nothing (the viewer): its stops do
  // not end with the rule and "Couldn't finish conversion".
  bool conversion = true;
};

// The line that sends the user from a command-line error to the help.
std::string TryHelpLine(std::string_view program);

// The screen text of a stop, exactly as the user sees it. "ERROR" goes at
// the place of the step the driver has open (at the cursor when none is),
// and on a terminal a text location's byte position at the top right; the
// lines after it (the message, where it was caused, the lines that explain
// it, the note, "Couldn't finish conversion") are the stop's own report
// (Screen::PrintError).
void ReportFatalStop(Screen& screen, const FatalStop& stop, const StopContext& context = {});

}  // namespace toolkit
