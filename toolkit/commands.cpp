/*
 * Runs the toolkit's helper programs through the platform layer and reduces their outcomes to
 * simple results.
 */
#include "toolkit/commands.hpp"

#include "toolkit/files.hpp"
#include "toolkit/platform/process.hpp"

namespace toolkit {

Slotfill::Slotfill() : program_(platform::StartedProgram::Start("slotfill", {})) {}

bool Slotfill::Finished() {
  const auto status = program_.Wait();
  // An empty status counts as failure, just as a nonzero one does.
  return status.has_value() && *status == 0;
}

std::optional<int> RunLinescale(const std::string& in, const std::string& out,
                                const std::string& factor) {
  return platform::RunProgram("linescale", {in, out, factor});
}

bool DeleteQuietly(const std::string& path) {
  return RemoveFile(path);
}

}  // namespace toolkit
