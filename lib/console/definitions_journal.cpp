#include "console/definitions_journal.hpp"

#include <array>
#include <charconv>
#include <optional>

#include "console/run_start.hpp"
#include "files/files.hpp"
#include "files/made_folder.hpp"
#include "files/staged_output.hpp"
#include "platform/cleanup.hpp"
#include "platform/files.hpp"
#include "platform/folder_lock.hpp"
#include "stop/fatal.hpp"

namespace toolkit {
namespace {

constexpr std::string_view kHeading = "shapekit definitions journal 1\n";
constexpr std::string_view kEnd = "end\n";
constexpr std::array<std::string_view, 2> kTargets = {"flavor.def", "vertex.def"};

struct Entry {
  std::int64_t size = 0;
  std::string staged;  // a name of the folder
};

// The name of `path` in its folder.
std::string LeafOf(const std::string& path) {
  const std::string folder = platform::FolderOf(path);
  if (folder == "." && path.find_first_of("/\\") == std::string::npos) return path;
  return path.substr(folder.size() + (folder.back() == '/' || folder.back() == '\\' ? 0 : 1));
}

// The two entries, in the order of kTargets; nothing for a text of any
// other form.
std::optional<std::array<Entry, 2>> Parse(std::string_view text) {
  if (text.substr(0, kHeading.size()) != kHeading) return std::nullopt;
  text.remove_prefix(kHeading.size());
  std::array<Entry, 2> entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Entry& e = entries[i];
    const auto r = std::from_chars(text.data(), text.data() + text.size(), e.size);
    if (r.ec != std::errc() || e.size < 0 || r.ptr == text.data() || *r.ptr != ' ') {
      return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(r.ptr - text.data()) + 1);
    const auto end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    e.staged = std::string(text.substr(0, end));
    text.remove_prefix(end + 1);
    std::string_view target;
    if (!platform::MakerOfTemporary(e.staged, target) || target != kTargets[i]) {
      return std::nullopt;
    }
  }
  if (text != kEnd) return std::nullopt;
  return entries;
}

[[noreturn]] void StopForJournal(const std::string& journal) {
  StopRun(journal + " is not a journal of unshape: look at it, and remove it");
}

}  // namespace

void PutPairInPlace(TextWriter& flavor, TextWriter& vertex, bool& flavor_in_place) {
  const std::string journal =
      InFolder(platform::FolderOf(flavor.path()), std::string(kDefinitionsJournalName));
  // No signal comes between the two renames: a stop there would leave the
  // new flavor.def beside the old vertex.def.
  const platform::SignalsHeld held;
  std::string text(kHeading);
  for (const TextWriter* w : {&flavor, &vertex}) {
    const auto size = platform::SizeOfRegularFile(w->temp_path());
    if (!size) StopCantWrite(w->path());
    text += std::to_string(*size) + " " + LeafOf(w->temp_path()) + "\n";
  }
  text += kEnd;
  // Not synced, as the definition files themselves are not: it covers a
  // kill, which leaves the system's cache to write them all.
  StagedOutput staged = StagedOutput::Beside(journal);
  staged.Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  staged.PutInPlace();
  flavor.Commit();
  flavor_in_place = true;
  // Should this rename fail, the journal stays: flavor.def is new and
  // vertex.def is not, and the next run says so.
  vertex.Commit();
  platform::Remove(journal);
}

void RecoverDefinitions(Screen& screen, const std::string& folder, DefinitionFiles use) {
  if (use == DefinitionFiles::Unused) return;
  const std::string journal = InFolder(folder, std::string(kDefinitionsJournalName));
  if (!platform::Exists(journal)) return;
  const auto entries = Parse(ReadOwnText(journal));
  if (!entries) StopForJournal(journal);
  // Each file either still waits whole beside its target or has replaced it.
  bool whole = true;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const Entry& e = (*entries)[i];
    const std::string staged = InFolder(folder, e.staged);
    const std::string target = InFolder(folder, std::string(kTargets[i]));
    const auto size = platform::SizeOfRegularFile(platform::Exists(staged) ? staged : target);
    if (size != e.size) whole = false;
  }
  const std::string here = folder == "." ? std::string() : " in " + folder;
  if (!whole) {
    const std::string message = "flavor.def and vertex.def" + here +
                                " are not a pair: an unshape was interrupted while it put them "
                                "in place (see " +
                                journal + "); run unshape again";
    if (use == DefinitionFiles::Read) StopRun(message);
    Notice(screen, message);
    return;
  }
  const platform::SignalsHeld held;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const std::string staged = InFolder(folder, (*entries)[i].staged);
    const std::string target = InFolder(folder, std::string(kTargets[i]));
    if (platform::Exists(staged) && !platform::RenameReplacing(staged, target))
      StopCantWrite(target);
  }
  platform::Remove(journal);
  Notice(screen, "Completed an interrupted unshape of flavor.def and vertex.def" + here);
}

}  // namespace toolkit
