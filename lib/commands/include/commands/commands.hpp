#pragma once
// The command lines that reshape and trackfit hand on, carried out without a
// shell: a program of the toolkit is started with its arguments as separate
// entries, so no character of a file name can act as an operator, and a file
// command is done in this process.
#include <optional>
#include <string>

#include "platform/process.hpp"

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

// "linescale IN OUT FACTOR": its exit status, or nothing when it could not
// be started or did not end normally.
std::optional<int> RunLinescale(const std::string& in, const std::string& out,
                                const std::string& factor);

// "del X > nul": removes the file if it is there, silently. True when it is
// gone (or was never there).
bool DeleteQuietly(const std::string& path);

}  // namespace toolkit
