/*
 * Starts the helper programs slotfill and linescale, waits for them and puts into words how they
 * ended. Both waits go through WaitShown, which looks up the innermost living HelperWaitShown
 * through one shared pointer and has it put a waiting text on the screen when the helper takes
 * long. A Slotfill starts its program on construction and waits only in Finished, so the caller
 * can work in between; RunLinescale does both in one call. The HelperWaitShown must exist when the
 * wait begins, not when the program starts.
 */
#include "commands/commands.hpp"

#include <charconv>
#include <cstdlib>
#include "fields/number_format.hpp"
#include "files/files.hpp"
#include "platform/process.hpp"

namespace toolkit {

namespace {

constexpr std::string_view kSlotfill = "slotfill";

// Where slotfill was looked for: beside the running program, then on PATH.
std::string NotFoundLine() {
  const std::string self = platform::ProgramPath();
  if (self.empty()) return "slotfill was not found on PATH";
  return "slotfill was not found beside " + self + " or on PATH";
}

// Returns the pointer by reference, so that the constructor and destructor of HelperWaitShown can
// replace what WaitShown reads; null means that waits are not shown.
HelperWaitShown*& ShownWait() {
  static HelperWaitShown* shown = nullptr;
  return shown;
}

// Waits for `program`, shown by the HelperWaitShown in force while it takes long.
platform::ProgramEnd WaitShown(platform::StartedProgram& program, std::string_view helper) {
  HelperWaitShown* shown = ShownWait();
  if (shown == nullptr) return program.WaitForEnd();
  const auto end = program.WaitForEnd(HelperPatience(), [&] { shown->Begin(helper); });
  // Called after quick helpers too: End does nothing unless Begin has set waiting_.
  shown->End();
  return end;
}

}  // namespace

std::chrono::milliseconds HelperPatience() {
  // Worked out on the first call and kept, so a later change of the environment has no effect.
  static const std::chrono::milliseconds patience = [] {
    long long ms = 10000;
    if (const char* given = std::getenv("SHAPEKIT_HELPER_PATIENCE_MS")) {
      const std::string_view text(given);
      long long read = 0;
      const auto r = std::from_chars(text.data(), text.data() + text.size(), read);
      // The whole text must be a number of at least 0: "250" gives 250 ms, while "250ms", "-1" or
      // an empty text leave the 10000.
      if (r.ec == std::errc() && r.ptr == text.data() + text.size() && read >= 0) ms = read;
    }
    return std::chrono::milliseconds(ms);
  }();
  return patience;
}

HelperWaitShown::HelperWaitShown(Screen& screen, std::string_view label)
    : screen_(screen), label_(label), outer_(ShownWait()) {
  ShownWait() = this;
  // Whatever the helper prints goes on the rows below the step's.
  screen_.MakeRowForHelper();
}

HelperWaitShown::~HelperWaitShown() {
  // Instances may nest, but must end in the reverse order of their making, or this puts back the
  // wrong one.
  ShownWait() = outer_;
}

void HelperWaitShown::Begin(std::string_view helper) {
  std::string text = "Waiting for ";
  text.append(helper);
  text += " ...";
  // On a helper row or a terminal the text's length is kept, so that End can blank exactly that
  // many columns; a log cannot be erased, so there the text stays.
  if (screen_.HelperRowMade()) {
    shown_ = text.size();
    screen_.WriteKeepingCursor({}, text);
  } else if (screen_.IsTerminal()) {
    shown_ = text.size();
    screen_.Print(text);
  } else {
    screen_.Print("\n" + text + "\n");
  }
  screen_.Flush();
  waiting_ = true;
}

void HelperWaitShown::End() {
  if (!waiting_) return;
  waiting_ = false;
  if (screen_.HelperRowMade()) {
    screen_.WriteKeepingCursor({}, std::string(shown_, ' '));
  } else if (screen_.IsTerminal()) {
    // Back over the text, blanks over it, back again: the cursor stands
    // after the label as it did.
    const std::string back(shown_, '\b');
    screen_.Print(back + std::string(shown_, ' ') + back);
  } else {
    screen_.Print(label_);
  }
  shown_ = 0;
}

std::string AbnormalEndLine(std::string_view helper, const platform::ProgramEnd& end) {
  using Way = platform::ProgramEnd::Way;
  std::string line(helper);
  if (end.way == Way::Signal) {
    line += " was ended by signal ";
    AppendNumber(line, end.number, 0);
    return line;
  }
  if (end.way == Way::Crashed) {
    char hex[16];
    // to_chars writes no closing zero, so the digits end at r.ptr; they come in lower case and are
    // raised to give, for example, C0000005.
    const auto r = std::to_chars(hex, hex + sizeof hex, end.number, 16);
    std::string digits(hex, r.ptr);
    for (char& c : digits)
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return line + " crashed (exception 0x" + digits + ")";
  }
  return {};
}

std::string SlotfillStatusLine(int status) {
  // slotfill ends with the DOS error code of what failed.
  std::string_view meaning;
  switch (status) {
    case 3:
      meaning = "a folder of the path is missing";
      break;
    case 4:
      meaning = "no free file handle";
      break;
    case 5:
      meaning = "access denied or read-only (offsets.tmp, or the current folder)";
      break;
    case 101:
      meaning = "disk full or short write: the folder has no room for the 12.8 MB of offsets.tmp";
      break;
    case 31:
      meaning = "another failure of the system";
      break;
  }
  // A status not listed above gets the number alone, without a colon.
  std::string line = "slotfill ended with status " + std::to_string(status);
  if (!meaning.empty()) line.append(": ").append(meaning);
  return line;
}

Slotfill::Slotfill() : program_(platform::StartedProgram::Start(std::string(kSlotfill), {})) {}

bool Slotfill::Finished(std::string* why) {
  const auto end = WaitShown(program_, kSlotfill);
  using Way = platform::ProgramEnd::Way;
  if (end.way == Way::Exited && end.number == 0) return true;
  if (why != nullptr) {
    if (end.way == Way::Exited) {
      *why = SlotfillStatusLine(static_cast<int>(end.number));
    } else if (end.way != Way::NotStarted) {
      *why = AbnormalEndLine(kSlotfill, end);
    } else if (platform::FindProgram(std::string(kSlotfill)).empty()) {
      *why = NotFoundLine();
    } else {
      *why = "slotfill " + platform::FindProgram(std::string(kSlotfill)) +
             " could not be started or did not end normally";
    }
  }
  return false;
}

platform::ProgramEnd RunLinescale(const std::string& in, const std::string& out,
                                  const std::string& factor) {
  auto program = platform::StartedProgram::Start("linescale", {"--", in, out, factor});
  return WaitShown(program, "linescale");
}

bool DeleteQuietly(const std::string& path) {
  return RemoveFile(path);
}

}  // namespace toolkit
