#include "platform/terminal.hpp"

#ifdef _WIN32
#include <algorithm>
#include <cstdlib>
#include <string>

#include <windows.h>

#include "platform/utf16.hpp"
#else
#include <unistd.h>
#endif

namespace toolkit::platform {

#ifdef _WIN32
namespace {

// Standard output when it is a console, else INVALID_HANDLE_VALUE. The
// console belongs to the command prompt the program was started from: its
// code page is put back as it was when the program ends.
HANDLE console_out = INVALID_HANDLE_VALUE;
UINT saved_code_page = 0;

void RestoreConsole() {
  std::fflush(stdout);
  if (saved_code_page != 0) SetConsoleOutputCP(saved_code_page);
}

void WriteWide(std::string_view utf8) {
  const std::wstring wide = ToUtf16(utf8);
  std::size_t done = 0;
  while (done < wide.size()) {
    std::size_t chunk = std::min<std::size_t>(wide.size() - done, 8192);
    // Never between the two halves of a surrogate pair.
    const wchar_t last = wide[done + chunk - 1];
    if (chunk > 1 && last >= 0xD800 && last <= 0xDBFF) --chunk;
    DWORD written = 0;
    if (!WriteConsoleW(console_out, wide.data() + done, static_cast<DWORD>(chunk), &written,
                       nullptr) ||
        written == 0) {
      return;
    }
    done += written;
  }
}

// The screen writes five escape sequences: ESC[2J (clear), ESC[H (home),
// ESC[row;colH (move), ESC 7 and ESC 8 (keep the cursor's place, go back
// to it). A console does them with its own calls, in the
// window that shows the screen, as a terminal would: this works on every
// Windows console, also those that do not interpret escape sequences.
void ClearWindow() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console_out, &info)) return;
  const SMALL_RECT window = info.srWindow;
  const DWORD width = static_cast<DWORD>(window.Right - window.Left + 1);
  for (SHORT row = window.Top; row <= window.Bottom; ++row) {
    const COORD at{window.Left, row};
    DWORD done = 0;
    FillConsoleOutputCharacterW(console_out, L' ', width, at, &done);
    FillConsoleOutputAttribute(console_out, info.wAttributes, width, at, &done);
  }
}

void MoveCursor(int row, int column) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console_out, &info)) return;
  const COORD at{static_cast<SHORT>(info.srWindow.Left + column - 1),
                 static_cast<SHORT>(info.srWindow.Top + row - 1)};
  SetConsoleCursorPosition(console_out, at);
}

// ESC 7 keeps the cursor's place, ESC 8 takes it back there.
void KeepOrTakeBackCursor(bool keep) {
  static COORD kept{0, 0};
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (keep) {
    if (GetConsoleScreenBufferInfo(console_out, &info)) kept = info.dwCursorPosition;
  } else {
    SetConsoleCursorPosition(console_out, kept);
  }
}

// Does the sequence at the start of `text` (just after its ESC) and returns
// its length, or 0 when it is none of the screen's.
std::size_t DoSequence(std::string_view text) {
  if (!text.empty() && (text[0] == '7' || text[0] == '8')) {
    KeepOrTakeBackCursor(text[0] == '7');
    return 1;
  }
  if (text.size() < 2 || text[0] != '[') return 0;
  int numbers[2] = {0, 0};
  int count = 0;
  std::size_t i = 1;
  while (i < text.size() && count < 2) {
    if (text[i] >= '0' && text[i] <= '9') {
      numbers[count] = numbers[count] * 10 + (text[i] - '0');
      if (numbers[count] > 9999) return 0;
    } else if (text[i] == ';') {
      ++count;
    } else {
      break;
    }
    ++i;
  }
  if (i >= text.size()) return 0;
  const bool any = i > 1;
  if (text[i] == 'J' && numbers[0] == 2 && count == 0) {
    ClearWindow();
  } else if (text[i] == 'H' && !any) {
    MoveCursor(1, 1);
  } else if (text[i] == 'H' && count == 1) {
    MoveCursor(numbers[0], numbers[1]);
  } else {
    return 0;
  }
  return i + 1;
}

}  // namespace

bool PrepareConsole() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // A pipe or a file takes the UTF-8 bytes as they are.
  if (out == INVALID_HANDLE_VALUE || out == nullptr || !GetConsoleMode(out, &mode)) return false;
  console_out = out;
  // The screen's own text goes to the console as UTF-16 (WriteText); UTF-8
  // for the console also serves what other code prints through the C
  // runtime.
  saved_code_page = GetConsoleOutputCP();
  std::atexit(RestoreConsole);
  SetConsoleOutputCP(CP_UTF8);
  return true;
}

void WriteText(std::FILE* file, std::string_view text) {
  if (file != stdout || console_out == INVALID_HANDLE_VALUE) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
    return;
  }
  std::fflush(stdout);  // whatever went through the C runtime comes first
  while (!text.empty()) {
    const std::size_t escape = text.find('\x1b');
    WriteWide(text.substr(0, escape));
    if (escape == std::string_view::npos) return;
    const std::size_t length = DoSequence(text.substr(escape + 1));
    if (length == 0) WriteWide(text.substr(escape, 1));
    text.remove_prefix(escape + 1 + length);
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
