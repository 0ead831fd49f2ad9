#include "commands/commands.hpp"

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

}  // namespace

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
  std::string line = "slotfill ended with status " + std::to_string(status);
  if (!meaning.empty()) line.append(": ").append(meaning);
  return line;
}

Slotfill::Slotfill() : program_(platform::StartedProgram::Start(std::string(kSlotfill), {})) {}

bool Slotfill::Finished(std::string* why) {
  const auto status = program_.Wait();
  if (status.has_value() && *status == 0) return true;
  if (why != nullptr) {
    if (status) {
      *why = SlotfillStatusLine(*status);
    } else if (platform::FindProgram(std::string(kSlotfill)).empty()) {
      *why = NotFoundLine();
    } else {
      *why = "slotfill " + platform::FindProgram(std::string(kSlotfill)) +
             " could not be started or did not end normally";
    }
  }
  return false;
}

std::optional<int> RunLinescale(const std::string& in, const std::string& out,
                                const std::string& factor) {
  return platform::RunProgram("linescale", {in, out, factor});
}

bool DeleteQuietly(const std::string& path) {
  return RemoveFile(path);
}

}  // namespace toolkit
