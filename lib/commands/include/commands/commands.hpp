#pragma once
// The command lines that reshape and trackfit hand on, carried out without a
// shell: a program of the toolkit is started with its arguments as separate
// entries, so no character of a file name can act as an operator, and a file
// command is done in this process.
#include <optional>
#include <string>
#include <string_view>

#include "platform/process.hpp"
#include "console/screen.hpp"

namespace toolkit {

// "slotfill": starts slotfill (beside the running program first, then on
// PATH) without arguments; the caller may work while it runs. Finished
// waits for it: true when it could be started and ended with status 0;
// otherwise `why`, when given, gets a line that says why: "slotfill was not
// found beside /usr/bin/reshape or on PATH", "slotfill ended with status 5:
// access denied or read-only", ...
class Slotfill {
 public:
  Slotfill();
  bool Finished(std::string* why = nullptr);

 private:
  platform::StartedProgram program_;
};

// The line that tells what slotfill's exit status `status` means.
std::string SlotfillStatusLine(int status);

// "linescale -- IN OUT FACTOR" (the names after "--", since a track's names
// may start with "-"): how it ended.
platform::ProgramEnd RunLinescale(const std::string& in, const std::string& out,
                                  const std::string& factor);

// The line that tells how a helper that did not end normally ended:
// "linescale was ended by signal 11", "slotfill crashed (exception
// 0xC0000005)". Empty for one that exited or never started.
std::string AbnormalEndLine(std::string_view helper, const platform::ProgramEnd& end);

// How long a helper runs before the screen says that the run waits for it:
// 10 s, or the milliseconds in SHAPEKIT_HELPER_PATIENCE_MS (for tests).
std::chrono::milliseconds HelperPatience();

// While it lives, a helper that keeps the run waiting longer than
// HelperPatience is shown at the step whose label is `label`, the step
// that started it: "Waiting for slotfill ..." after the label on a
// terminal, removed again when the helper ends, so that the step ends as
// always; in a log on a line of its own, after which the label is printed
// again for the step's outcome.
class HelperWaitShown {
 public:
  HelperWaitShown(Screen& screen, std::string_view label);
  ~HelperWaitShown();
  HelperWaitShown(const HelperWaitShown&) = delete;
  HelperWaitShown& operator=(const HelperWaitShown&) = delete;

  void Begin(std::string_view helper);
  void End();

 private:
  Screen& screen_;
  std::string_view label_;
  std::size_t shown_ = 0;  // the length of the text on a terminal, 0: none shown
  bool waiting_ = false;
  HelperWaitShown* outer_;
};

// "del X > nul": removes the file if it is there, silently. True when it is
// gone (or was never there).
bool DeleteQuietly(const std::string& path);

}  // namespace toolkit
