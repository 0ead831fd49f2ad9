/*
 * Turns the command line into UTF-8 arguments and runs a program's body, mapping a fatal stop or
 * exhausted memory to screen text and an exit status.
 */
#include "toolkit/program.hpp"

#include <new>

#include "toolkit/fatal.hpp"

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#endif

namespace toolkit {

std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args;
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; wide != nullptr && i < count; ++i) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    // n includes the terminating zero, since the length was given as -1: "abc" gives 4 and a
    // string of 3.
    std::string arg(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), n, nullptr, nullptr);
    args.push_back(std::move(arg));
  }
  LocalFree(wide);
#else
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
#endif
  return args;
}

int RunMain(Screen& screen, const std::vector<std::string>& args,
            const std::function<int(const std::vector<std::string>&)>& body) {
  int status = 1;
  try {
    status = body(args);
  } catch (const FatalStop& stop) {
    ReportFatalStop(screen, stop);
    status = stop.ExitStatus();
  } catch (const std::bad_alloc&) {
    // status still holds 1 here, as body never returned a value to replace it.
    ReportFatalStop(screen, FatalStop(FatalStop::Kind::QuickEnd, 0, 0, "Not enough memory"));
  }
  screen.Flush();
  return status;
}

}  // namespace toolkit
