#include "platform/command_line.hpp"

#ifdef _WIN32
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "platform/utf16.hpp"
#endif

namespace toolkit::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  std::vector<std::string> args;
#ifdef _WIN32
  // The wide command line, split the way Windows splits command lines (the
  // quoting that RunProgram writes), then converted to UTF-8.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr) {
    for (int i = 1; i < count; ++i)
      args.push_back(ToUtf8(wide[i]));
    LocalFree(wide);
    return args;
  }
#endif
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  return args;
}

}  // namespace toolkit::platform
