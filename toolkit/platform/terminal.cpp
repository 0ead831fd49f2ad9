#include "toolkit/platform/terminal.hpp"

#ifdef _WIN32
#include <algorithm>
#include <cstdlib>
#include <string>

#include <windows.h>

#include "toolkit/platform/utf16.hpp"
#else
#include <unistd.h>
#endif

namespace toolkit::platform {

#ifdef _WIN32
namespace {

// Standard output when it is a console, else INVALID_HANDLE_VALUE. The
// console belongs to the command prompt the program was started from: its
// code page and mode are put back as they were when the program ends.
HANDLE console_out = INVALID_HANDLE_VALUE;
UINT saved_code_page = 0;
DWORD saved_mode = 0;

void RestoreConsole() {
  std::fflush(stdout);
  if (saved_code_page != 0) SetConsoleOutputCP(saved_code_page);
  if (console_out != INVALID_HANDLE_VALUE) SetConsoleMode(console_out, saved_mode);
}

}  // namespace

bool PrepareConsole() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // A pipe or a file takes the UTF-8 bytes as they are; only a console
  // needs to be told.
  if (out == INVALID_HANDLE_VALUE || out == nullptr || !GetConsoleMode(out, &mode)) return false;
  console_out = out;
  saved_code_page = GetConsoleOutputCP();
  saved_mode = mode;
  std::atexit(RestoreConsole);
  SetConsoleOutputCP(CP_UTF8);
  // A console that cannot interpret escape sequences (before Windows 10)
  // would show them as text: it gets the plain, line-by-line form instead.
  const DWORD wanted = mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
  return SetConsoleMode(out, wanted) != 0;
}

void WriteText(std::FILE* file, std::string_view text) {
  if (file != stdout || console_out == INVALID_HANDLE_VALUE) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
    return;
  }
  std::fflush(stdout);  // whatever went through the C runtime comes first
  const std::wstring wide = ToUtf16(text);
  std::size_t done = 0;
  while (done < wide.size()) {
    DWORD written = 0;
    std::size_t chunk = std::min<std::size_t>(wide.size() - done, 8192);
    // Never between the two halves of a surrogate pair.
    const wchar_t last = wide[done + chunk - 1];
    if (chunk > 1 && last >= 0xD800 && last <= 0xDBFF) --chunk;
    if (!WriteConsoleW(console_out, wide.data() + done, static_cast<DWORD>(chunk), &written,
                       nullptr) ||
        written == 0) {
      return;
    }
    done += written;
  }
}
#else
bool PrepareConsole() {
  return isatty(fileno(stdout)) != 0;
}

void WriteText(std::FILE* file, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), file);
  std::fflush(file);
}
#endif

}  // namespace toolkit::platform
