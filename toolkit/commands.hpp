#pragma once
// The command lines that reshape and trackfit hand on, carried out without a
// shell: a program of the toolkit is started with its arguments as separate
// entries, so no character of a file name can act as an operator, and a file
// command is done in this process.
#include <optional>
#include <string>

#include "toolkit/platform/process.hpp"

namespace toolkit {

// "slotfill": starts slotfill (beside the running program first, then on
// PATH) without arguments; the caller may work while it runs. Finished
// waits for it: true when it could be started and ended with status 0.
class Slotfill {
 public:
  Slotfill();
  bool Finished();

 private:
  platform::StartedProgram program_;
};

// "linescale IN OUT FACTOR": its exit status, or nothing when it could not
// be started or did not end normally.
std::optional<int> RunLinescale(const std::string& in, const std::string& out,
                                const std::string& factor);

// "del X > nul": removes the file if it is there, silently. True when it is
// gone (or was never there).
bool DeleteQuietly(const std::string& path);

}  // namespace toolkit
