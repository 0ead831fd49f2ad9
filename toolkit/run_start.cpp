/*
 * Opens a run: BeginRun locks the current folder and the file's folder, lets RecoverTrack work
 * under those locks, then hands them to the caller. Notices are printed at once, except on a
 * terminal, where they wait in a shared list until PrintNotices is called.
 */
#include "toolkit/run_start.hpp"

#include <vector>

#include "toolkit/track_journal.hpp"

namespace toolkit {
namespace {

std::vector<std::string>& KeptNotices() {
  static std::vector<std::string> kept;
  return kept;
}

}  // namespace

platform::FolderLocks BeginRun(Screen& screen, const std::string& file, const std::string& track) {
  platform::FolderLocks locks({".", platform::FolderOf(file)}, [&] {
    screen.Print(kWaitingLine);
    screen.Flush();
  });
  if (!track.empty()) {
    if (auto line = RecoverTrack(track)) Notice(screen, std::move(*line));
  }
  return locks;
}

std::string TrackOfObject(const std::string& object) {
  constexpr std::string_view kExtension = ".3do";
  // A bare ".3do" has no name before it and gives an empty track; "Car.3DO" gives "Car".
  if (object.size() <= kExtension.size()) return {};
  const std::string_view end = std::string_view(object).substr(object.size() - kExtension.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (c != kExtension[i]) return {};
  }
  return object.substr(0, object.size() - kExtension.size());
}

void Notice(Screen& screen, std::string line) {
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
  // Emptied so that a second call does not repeat them.
  KeptNotices().clear();
}

}  // namespace toolkit
