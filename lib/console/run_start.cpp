#include "console/run_start.hpp"

#include <vector>

#include "files/track_journal.hpp"

namespace toolkit {
namespace {

std::vector<std::string>& KeptNotices() {
  static std::vector<std::string> kept;
  return kept;
}

}  // namespace

platform::FolderLocks BeginRun(Screen& screen, const std::string& file, const std::string& track,
                               const std::vector<std::string>& folders) {
  std::vector<std::string> locked = {".", platform::FolderOf(file)};
  locked.insert(locked.end(), folders.begin(), folders.end());
  platform::FolderLocks locks(locked, [&] {
    screen.Print(kWaitingLine);
    screen.Flush();
  });
  if (!track.empty()) {
    if (auto line = RecoverTrack(track)) Notice(screen, std::move(*line));
  }
  return locks;
}

bool HasExtension(std::string_view name, std::string_view extension) {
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
  if (!HasExtension(object, kExtension)) return {};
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
  KeptNotices().clear();
}

}  // namespace toolkit
