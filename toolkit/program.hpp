#pragma once
// What every program's main shares: the arguments as UTF-8, and the turning
// of a fatal stop into its screen text and exit status.
#include <functional>
#include <string>
#include <vector>

#include "toolkit/screen.hpp"

namespace toolkit {

// The command-line arguments after the program name, as UTF-8.
std::vector<std::string> Arguments(int argc, char** argv);

// Runs body(args). A FatalStop is printed (ReportFatalStop) and gives its
// exit status; running out of memory or any other failure is reported as a
// stop too, never as a crash. The screen is flushed at the end.
int RunMain(Screen& screen, const std::vector<std::string>& args,
            const std::function<int(const std::vector<std::string>&)>& body);

}  // namespace toolkit
