#include "console/ended_runs.hpp"

#include <string_view>

#include "console/definitions_journal.hpp"
#include "console/run_start.hpp"
#include "files/made_folder.hpp"
#include "files/track_journal.hpp"
#include "platform/files.hpp"

namespace toolkit {
namespace {

constexpr std::string_view kTrackExtensions[] = {".3do", ".trk", ".txt"};
constexpr std::string_view kOutputExtensions[] = {".svg", ".obj", ".journal"};

// True when `target` is a file of the programs whose staged file a run of
// the folder may remove: for a track's file, only while the track has no
// journal (which may still need it).
bool StagedFileMayGo(const std::string& folder, std::string_view target) {
  if (target == "flavor.def" || target == "vertex.def" || target == kDefinitionsJournalName) {
    return true;
  }
  for (const auto extension : kOutputExtensions) {
    if (HasExtension(target, extension)) return true;
  }
  for (const auto extension : kTrackExtensions) {
    if (!HasExtension(target, extension)) continue;
    const std::string track(target.substr(0, target.size() - extension.size()));
    return !platform::Exists(InFolder(folder, JournalPath(track)));
  }
  return false;
}

}  // namespace

void RemoveFilesOfEndedRuns(const std::string& folder) {
  for (const std::string& name : platform::NamesInFolder(folder)) {
    std::string_view target;
    const auto pid = platform::MakerOfTemporary(name, target);
    if (!pid || !StagedFileMayGo(folder, target)) continue;
    const std::string path = InFolder(folder, name);
    if (platform::IsOwnRegularFile(path) && !platform::ProcessIsRunning(*pid)) {
      platform::Remove(path);
    }
  }
}

}  // namespace toolkit
