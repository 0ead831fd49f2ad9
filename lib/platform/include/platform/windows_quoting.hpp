#pragma once
// A Windows program receives one command-line string, which its C runtime
// splits back into argv. To hand an argument over unchanged it must be
// quoted for that split: blanks, tabs and quotes inside quotes, a quote
// written as \", and backslashes doubled only where they stand before a
// quote. The rules only concern ASCII characters, so they apply to UTF-8
// text byte by byte. Portable on purpose, so that every system can test it.
#include <string>
#include <string_view>
#include <vector>

namespace toolkit::platform {

// Appends `arg` to `line` as one argument, quoted where needed.
void AppendWindowsArgument(std::string& line, std::string_view arg);

// The whole command line: the program's path, then the arguments. The path
// is read back by other rules (no backslash escapes), so it is put in quotes
// as it is; a path cannot hold a quote.
std::string WindowsCommandLine(std::string_view program, const std::vector<std::string>& args);

}  // namespace toolkit::platform
