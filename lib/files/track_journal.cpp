#include "files/track_journal.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>

#include "files/files.hpp"
#include "platform/durable.hpp"
#include "platform/files.hpp"
#include "platform/folder_lock.hpp"
#include "stop/fatal.hpp"

namespace toolkit {
namespace {

constexpr std::string_view kHeading = "shapekit track journal 1\n";
constexpr std::string_view kEnd = "end\n";

// The part of `path` up to and with its last separator ("" for a bare
// name): the journal keeps names relative to its folder, so that a run
// from another current folder finds the same files.
std::string FolderPrefix(const std::string& path) {
  const std::size_t last = platform::LastSeparator(path);
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

void AppendName(std::string& out, const std::string& name) {
  out += std::to_string(name.size());
  out += ':';
  out += name;
}

void AppendHex(std::string& out, std::uint64_t v) {
  char digits[16];
  for (int i = 15; i >= 0; --i, v >>= 4)
    digits[i] = "0123456789abcdef"[v & 15];
  out.append(digits, 16);
}

// A cursor over the journal's text; every read fails softly, and a journal
// that does not read whole is not acted upon.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}
  bool Literal(std::string_view s) {
    if (text_.substr(0, s.size()) != s) return false;
    text_.remove_prefix(s.size());
    return true;
  }
  std::optional<std::uint64_t> Number(int base) {
    std::uint64_t v = 0;
    const auto r = std::from_chars(text_.data(), text_.data() + text_.size(), v, base);
    if (r.ec != std::errc() || r.ptr == text_.data()) return std::nullopt;
    text_.remove_prefix(static_cast<std::size_t>(r.ptr - text_.data()));
    return v;
  }
  std::optional<std::string> Name() {
    const auto length = Number(10);
    if (!length || !Literal(":") || *length > text_.size()) return std::nullopt;
    std::string name(text_.substr(0, *length));
    text_.remove_prefix(*length);
    return name;
  }
  bool AtEnd() const { return text_.empty(); }

 private:
  std::string_view text_;
};

std::string Format(const std::vector<TrackJournal::Entry>& entries, const std::string& prefix) {
  std::string text(kHeading);
  for (const auto& e : entries) {
    text += std::to_string(e.size);
    text += ' ';
    AppendHex(text, e.checksum);
    for (const std::string* name : {&e.staged, &e.target, &e.backup}) {
      text += ' ';
      AppendName(text, name->substr(prefix.size()));
    }
    text += '\n';
  }
  text += kEnd;
  return text;
}

constexpr std::string_view kBackupTag = ".old";

std::string BackupName(const std::string& target, int n) {
  return target + std::string(kBackupTag) + std::to_string(n);
}

// True when `name` has the form of BackupName(target, n).
bool IsBackupName(std::string_view name, std::string_view target) {
  if (name.size() <= target.size() + kBackupTag.size() || name.substr(0, target.size()) != target ||
      name.substr(target.size(), kBackupTag.size()) != kBackupTag) {
    return false;
  }
  return name.substr(target.size() + kBackupTag.size()).find_first_not_of("0123456789") ==
         std::string_view::npos;
}

// A journal of a track, as it was read, or why it is not one to follow.
struct ParsedJournal {
  std::vector<TrackJournal::Entry> entries;
  std::string fault;  // empty for a journal whose every line is one trackfit writes
};

// Reads the journal of the track whose files are `base` plus ".3do", ".trk"
// and ".txt" in the journal's folder. Only the names a run makes for that
// track are taken: each of its three files at most once, the staged file of
// each as StagedOutput names it, its backup as Begin does. Any other name
// (another file, a folder, "." or "..", a path) would have the recovery
// rename or remove a file that is not the track's.
ParsedJournal Parse(std::string_view text, const std::string& prefix, const std::string& base) {
  ParsedJournal out;
  auto fault = [&](std::string why) {
    out.entries.clear();
    out.fault = std::move(why);
    return out;
  };
  Parser p(text);
  if (!p.Literal(kHeading)) {
    return fault("its first line is not \"" + std::string(kHeading.substr(0, kHeading.size() - 1)) +
                 "\"");
  }
  const std::vector<std::string> targets = {base + ".3do", base + ".trk", base + ".txt"};
  std::vector<bool> named(targets.size(), false);
  while (!p.Literal(kEnd)) {
    const std::string line = "line " + std::to_string(out.entries.size() + 2);
    if (p.AtEnd()) return fault("it ends before its \"end\" line");
    TrackJournal::Entry e;
    const auto size = p.Number(10);
    const bool spaced = size && p.Literal(" ");
    const auto checksum = spaced ? p.Number(16) : std::nullopt;
    if (!checksum) return fault(line + " is not a line of a journal");
    e.size = *size;
    e.checksum = *checksum;
    std::optional<std::string> names[3];
    for (auto& name : names) {
      if (!p.Literal(" ") || !(name = p.Name())) return fault(line + " is not a line of a journal");
    }
    if (!p.Literal("\n")) return fault(line + " is not a line of a journal");
    const std::string& target = *names[1];
    std::size_t which = 0;
    while (which < targets.size() && targets[which] != target)
      ++which;
    if (which == targets.size()) {
      return fault(line + " names " + target + ", which is not a file of the track " + base);
    }
    if (named[which]) return fault(line + " names " + target + " a second time");
    named[which] = true;
    if (!platform::IsNameMadeBeside(*names[0], target)) {
      return fault(line + " names " + *names[0] + ", which is no staged file of " + target);
    }
    if (!IsBackupName(*names[2], target)) {
      return fault(line + " names " + *names[2] + ", which is no backup of " + target);
    }
    e.staged = prefix + *names[0];
    e.target = prefix + target;
    e.backup = prefix + *names[2];
    // The staged files and the backups are plain files the run made; a
    // folder or a link of such a name is someone else's.
    for (const std::string* made : {&e.staged, &e.backup}) {
      const auto kind = platform::KindOf(*made, platform::Links::Refuse);
      if (kind != platform::FileKind::Missing && kind != platform::FileKind::Regular) {
        return fault(line + " names " + made->substr(prefix.size()) +
                     ", which is not a plain file");
      }
    }
    out.entries.push_back(std::move(e));
  }
  if (!p.AtEnd()) return fault("there is more after its \"end\" line");
  if (out.entries.empty()) return fault("it names no file");
  return out;
}

// True when the file is there with the recorded size and checksum.
bool IsWhole(const std::string& path, const TrackJournal::Entry& e) {
  if (!platform::Exists(path)) return false;
  try {
    const auto bytes = ReadWholeFile(path);
    return bytes.size() == e.size && JournalChecksum(bytes) == e.checksum;
  } catch (const FatalStop&) {
    return false;
  }
}

void WriteJournal(const std::string& path, const std::string& text) {
  WriteOutput(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void RemoveBackups(const std::vector<TrackJournal::Entry>& entries) {
  for (const auto& e : entries)
    platform::Remove(e.backup);
}

// Renames each backup over its target (a target not replaced yet is the
// same file as its backup, and keeps it), then removes what is left.
// False when a backup could not be put back.
bool PutBackAll(const std::vector<TrackJournal::Entry>& entries) {
  bool ok = true;
  for (const auto& e : entries) {
    if (platform::Exists(e.backup) && !platform::RenameReplacing(e.backup, e.target)) ok = false;
  }
  return ok;
}

// A journal that is not followed: nothing of the folder is renamed or
// removed, and the run stops until the user has looked at it.
[[noreturn]] void UntrustedJournal(const std::string& path, const std::string& track,
                                   const std::string& fault) {
  StopRun("The journal " + path + " is not one trackfit writes: " + fault, {},
          {"Nothing was renamed or deleted. Look at " + path +
           ", and remove it if it is not from an interrupted trackfit of " + track + "."});
}

// A journal that was followed but could not be carried out. It stays, so
// every run of the track stops here until the user has set it right.
[[noreturn]] void StuckJournal(const std::string& path, const std::string& track,
                               const std::string& done, const std::string& fault) {
  StopRun("The interrupted trackfit of " + track + " in " + path + " could not be " + done + ": " +
              fault,
          {},
          {"Look at " + path + " and the files it names (the old ones end in .old and a number," +
           " the new ones in .tmp and numbers), put the track's files in order, then remove " +
           path + "."});
}

}  // namespace

std::uint64_t JournalChecksum(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string JournalPath(const std::string& track) {
  return track + ".journal";
}

TrackJournal TrackJournal::Begin(const std::string& track,
                                 const std::vector<StagedReplacement>& files) {
  const std::string path = JournalPath(track);
  const std::string prefix = FolderPrefix(path);
  const std::string folder = platform::FolderOf(path);
  std::vector<Entry> entries;
  for (const auto& f : files) {
    Entry e{f.staged, f.target, {}, 0, 0};
    if (!f.content && !platform::SyncPath(f.staged)) StopCantWrite(f.target);
    const StagedContent content = f.content ? *f.content : ContentOf(ReadWholeFile(f.staged));
    e.size = content.size;
    e.checksum = content.checksum;
    // A free name: the folder is locked, so it stays free until it is made.
    for (int n = 0; e.backup.empty() || platform::Exists(e.backup); ++n) {
      if (n == 1000) StopCantWrite(f.target);
      e.backup = BackupName(f.target, n);
    }
    entries.push_back(std::move(e));
  }
  WriteJournal(path, Format(entries, prefix));
  TrackJournal journal(path, std::move(entries));
  for (const auto& e : journal.entries_) {
    if (!platform::MakeBackup(e.target, e.backup)) {
      const int error = errno;  // the reason, kept through the cleaning up
      RemoveBackups(journal.entries_);
      platform::Remove(path);
      errno = error;
      StopCantWrite(e.target);
    }
  }
  platform::SyncFolder(folder);
  return journal;
}

void TrackJournal::Finish() {
  const std::string folder = platform::FolderOf(path_);
  platform::SyncFolder(folder);  // the renames are on the disk before the backups go
  RemoveBackups(entries_);
  platform::Remove(path_);
  platform::SyncFolder(folder);
}

void TrackJournal::PutBack() {
  const std::string folder = platform::FolderOf(path_);
  // Should a backup not go back, the journal stays: the next run puts it back.
  if (!PutBackAll(entries_)) return;
  platform::SyncFolder(folder);
  RemoveBackups(entries_);
  platform::Remove(path_);
  platform::SyncFolder(folder);
}

std::optional<std::string> RecoverTrack(const std::string& track) {
  const std::string path = JournalPath(track);
  if (!platform::Exists(path)) return std::nullopt;
  const std::string prefix = FolderPrefix(path);
  std::string text;
  try {
    text = ReadOwnText(path);
  } catch (const FatalStop&) {
    UntrustedJournal(path, track, "it cannot be read as a plain file");
  }
  const ParsedJournal journal = Parse(text, prefix, track.substr(prefix.size()));
  if (!journal.fault.empty()) UntrustedJournal(path, track, journal.fault);
  const auto& entries = journal.entries;
  const std::string folder = platform::FolderOf(path);

  // The change can be finished when every file is either renamed already
  // (its staged file gone, the target whole) or still waiting whole.
  bool complete = true;
  for (const auto& e : entries) {
    const bool staged = platform::Exists(e.staged);
    if (!(staged ? IsWhole(e.staged, e) : IsWhole(e.target, e))) complete = false;
  }
  std::string line;
  if (complete) {
    for (const auto& e : entries) {
      if (platform::Exists(e.staged) && !platform::RenameReplacing(e.staged, e.target)) {
        StuckJournal(path, track, "completed", e.target + " could not be replaced");
      }
    }
    line = "Completed an interrupted trackfit of " + track;
  } else {
    for (const auto& e : entries) {
      if (platform::Exists(e.backup) && !platform::RenameReplacing(e.backup, e.target)) {
        StuckJournal(path, track, "undone", e.target + " could not be put back");
      }
    }
    for (const auto& e : entries)
      platform::Remove(e.staged);
    line = "Put back " + track + " as it was before an interrupted trackfit";
  }
  platform::SyncFolder(folder);
  RemoveBackups(entries);
  platform::Remove(path);
  platform::SyncFolder(folder);
  return line;
}

}  // namespace toolkit
