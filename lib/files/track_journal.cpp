#include "files/track_journal.hpp"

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

std::optional<std::vector<TrackJournal::Entry>> Parse(std::string_view text,
                                                      const std::string& prefix) {
  Parser p(text);
  if (!p.Literal(kHeading)) return std::nullopt;
  std::vector<TrackJournal::Entry> entries;
  while (!p.Literal(kEnd)) {
    TrackJournal::Entry e;
    const auto size = p.Number(10);
    if (!size || !p.Literal(" ")) return std::nullopt;
    const auto checksum = p.Number(16);
    if (!checksum) return std::nullopt;
    e.size = *size;
    e.checksum = *checksum;
    for (std::string* name : {&e.staged, &e.target, &e.backup}) {
      if (!p.Literal(" ")) return std::nullopt;
      const auto read = p.Name();
      // A name is one file of the journal's folder, never a path elsewhere.
      if (!read || read->empty() || !platform::IsPlainEntryName(*read)) return std::nullopt;
      *name = prefix + *read;
    }
    if (!p.Literal("\n")) return std::nullopt;
    entries.push_back(std::move(e));
  }
  if (!p.AtEnd() || entries.empty()) return std::nullopt;
  return entries;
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
  auto created = platform::CreateExclusiveBeside(path);
  if (!created) WriteError(path);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(created->file, std::fclose);
  bool ok = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  ok = platform::SyncFile(file.get()) && ok;
  ok = std::fclose(file.release()) == 0 && ok;
  if (!ok || !platform::RenameReplacing(created->path, path)) {
    platform::Remove(created->path);
    WriteError(path);
  }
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
    if (!f.content && !platform::SyncPath(f.staged)) WriteError(f.target);
    const StagedContent content = f.content ? *f.content : ContentOf(ReadWholeFile(f.staged));
    e.size = content.size;
    e.checksum = content.checksum;
    // A free name: the folder is locked, so it stays free until it is made.
    for (int n = 0; e.backup.empty() || platform::Exists(e.backup); ++n) {
      if (n == 1000) WriteError(f.target);
      e.backup = f.target + ".old" + std::to_string(n);
    }
    entries.push_back(std::move(e));
  }
  WriteJournal(path, Format(entries, prefix));
  TrackJournal journal(path, std::move(entries));
  for (const auto& e : journal.entries_) {
    if (!platform::MakeBackup(e.target, e.backup)) {
      RemoveBackups(journal.entries_);
      platform::Remove(path);
      WriteError(e.target);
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
  std::string text;
  try {
    text = ReadWholeText(path);
  } catch (const FatalStop&) {
    return std::nullopt;
  }
  const auto entries = Parse(text, FolderPrefix(path));
  if (!entries) return std::nullopt;
  const std::string folder = platform::FolderOf(path);

  // The change can be finished when every file is either renamed already
  // (its staged file gone, the target whole) or still waiting whole.
  bool complete = true;
  for (const auto& e : *entries) {
    const bool staged = platform::Exists(e.staged);
    if (!(staged ? IsWhole(e.staged, e) : IsWhole(e.target, e))) complete = false;
  }
  std::string line;
  if (complete) {
    for (const auto& e : *entries) {
      if (platform::Exists(e.staged) && !platform::RenameReplacing(e.staged, e.target)) {
        WriteError(e.target);
      }
    }
    line = "Completed an interrupted trackfit of " + track;
  } else {
    if (!PutBackAll(*entries)) WriteError(track);
    for (const auto& e : *entries)
      platform::Remove(e.staged);
    line = "Put back " + track + " as it was before an interrupted trackfit";
  }
  platform::SyncFolder(folder);
  RemoveBackups(*entries);
  platform::Remove(path);
  platform::SyncFolder(folder);
  return line;
}

}  // namespace toolkit
