#include "platform/windows_quoting.hpp"

namespace toolkit::platform {

void AppendWindowsArgument(std::string& line, std::string_view arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    line += arg;
    return;
  }
  line += '"';
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped; any
    // other backslashes stand for themselves.
    line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  // Before the closing quote, trailing backslashes must be doubled too.
  line.append(backslashes * 2, '\\');
  line += '"';
}

std::string WindowsCommandLine(std::string_view program, const std::vector<std::string>& args) {
  std::string line = "\"";
  line += program;
  line += '"';
  for (const auto& arg : args) {
    line += ' ';
    AppendWindowsArgument(line, arg);
  }
  return line;
}

}  // namespace toolkit::platform
