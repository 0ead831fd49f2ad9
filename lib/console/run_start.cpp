/*
 * Prepares the folders of a run and carries the lines that tell the user about it. BeginRun locks
 * the folders, then recovers the track and the definition files, then sweeps what ended runs left;
 * recovery and sweep come after the locks because they change files another run could be using.
 * Notices wait in one list for the whole process on a terminal, until PrintNotices, and go
 * straight out in a log.
 */
#include "console/run_start.hpp"

#include <algorithm>
#include <vector>

#include "console/definitions_journal.hpp"
#include "console/ended_runs.hpp"
#include "files/track_journal.hpp"
#include "stop/fatal.hpp"

namespace toolkit {
namespace {

std::vector<std::string>& KeptNotices() {
  static std::vector<std::string> kept;
  return kept;
}

}  // namespace

platform::FolderLocks BeginRun(Screen& screen, const std::string& file, const std::string& track,
                               const std::vector<std::string>& folders,
                               DefinitionFiles definitions) {
  std::vector<std::string> locked = {".", platform::FolderOf(file)};
  locked.insert(locked.end(), folders.begin(), folders.end());
  platform::FolderLocks locks(locked, [&] {
    screen.Print(kWaitingLine);
    // Print holds back up to 4096 bytes, so without this the line might not show during the wait.
    screen.Flush();
  });
  if (!locks.unlocked().empty()) {
    // Two runs of one folder would share offsets.tmp and the definition
    // files: no run goes on without its lock.
    StopRun("Couldn't lock the folder " + locks.unlocked() + ": " + platform::kLockFileName +
            " in it cannot be used");
  }
  if (!track.empty()) {
    if (auto line = RecoverTrack(track)) Notice(screen, std::move(*line));
  }
  // Only the first of `folders` is recovered, or the current folder when none is given.
  RecoverDefinitions(screen, folders.empty() ? "." : folders.front(), definitions);
  std::vector<std::string> swept;
  for (const auto& folder : locked) {
    // Skips repeated names, such as "." given twice. They are compared as text.
    if (std::find(swept.begin(), swept.end(), folder) != swept.end()) continue;
    swept.push_back(folder);
    RemoveFilesOfEndedRuns(folder);
  }
  return locks;
}

bool HasExtension(std::string_view name, std::string_view extension) {
  // A name that is nothing but the extension does not count. Only the name is lowered below, so
  // `extension` must be given in lower case.
  if (name.size() <= extension.size()) return false;
  const std::string_view end = name.substr(name.size() - extension.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (c != extension[i]) return false;
  }
  return true;
}

std::string TrackOfObject(const std::string& object) {
  constexpr std::string_view kExtension = ".3do";
  // "oval.3DO" gives "oval"; other names give an empty string, which BeginRun takes as no track to
  // recover.
  if (!HasExtension(object, kExtension)) return {};
  return object.substr(0, object.size() - kExtension.size());
}

void Notice(Screen& screen, std::string line) {
  // Kept back because PrintHeader clears a terminal and would wipe a line printed before it.
  if (screen.IsTerminal()) {
    KeptNotices().push_back(std::move(line));
    return;
  }
  screen.Print(line + "\n");
  screen.Flush();
}

void PrintNotices(Screen& screen) {
  for (const auto& line : KeptNotices())
    screen.Print(line + "\n");
  KeptNotices().clear();
}

}  // namespace toolkit
