#pragma once
// The journal that makes trackfit's replacement of a track's three files
// one step, even across a crash, SIGKILL or a power cut.
//
// Before the first of the three renames, "<track>.journal" is written beside
// the track (through a temporary file renamed into place, so it is whole or
// absent): for each file, the staged replacement, the target, a backup of
// the target's present content (a hard link, or a copy), and the staged
// file's size and checksum. After the last rename the backups and then the
// journal are removed.
//
// A run that later finds the journal finishes the change when every staged
// file not yet renamed is there and whole, and otherwise puts the backups
// back: the track is then entirely new or entirely old.
//
// Format, one record a line, every name as <length>:<bytes> so that any
// character of a file name is kept:
//   shapekit track journal 1
//   <size> <checksum, 16 hex digits> <staged> <target> <backup>   (x files)
//   end
// The names are file names in the journal's folder: the targets are the
// track's "<track>.3do", ".trk" and ".txt", each staged file is named
// "<target>.tmp<digits>-<digits>" and each backup "<target>.old<digits>".
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace toolkit {

// The size and checksum of a staged file, as the journal records them.
struct StagedContent {
  std::uint64_t size = 0;
  std::uint64_t checksum = 0;
};

struct StagedReplacement {
  std::string staged;  // the finished new file
  std::string target;  // the file it replaces, beside it
  // What the staged file holds, when the caller wrote it from bytes it
  // still has and synced it to the disk: then it is neither synced nor read
  // back. Nothing: the file is synced, then read to find its size and
  // checksum.
  std::optional<StagedContent> content = {};
};

class TrackJournal {
 public:
  struct Entry {
    std::string staged;
    std::string target;
    std::string backup;
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
  };

  // Writes the journal of `track` (its base name, a path or not) and keeps
  // the targets' present content. Nothing of the track is changed yet; a
  // failure stops with StopCantWrite, with the journal and the backups removed.
  static TrackJournal Begin(const std::string& track, const std::vector<StagedReplacement>& files);
  TrackJournal(TrackJournal&&) = default;
  TrackJournal& operator=(TrackJournal&&) = delete;
  TrackJournal(const TrackJournal&) = delete;

  // Every rename is done: the backups and the journal are removed.
  void Finish();
  // A rename failed: the targets already replaced get their old content
  // back, then the backups and the journal are removed.
  void PutBack();

 private:
  TrackJournal(std::string path, std::vector<Entry> entries)
      : path_(std::move(path)), entries_(std::move(entries)) {}
  std::string path_;
  std::vector<Entry> entries_;
};

// The journal's name for a track: "<track>.journal".
std::string JournalPath(const std::string& track);

// What a run that uses `track` does first: when a journal of it is there,
// the interrupted change is finished or undone, and the line that says so
// is returned ("Completed an interrupted trackfit of oval", "Put back oval
// as it was before an interrupted trackfit"). Nothing when there was none.
// Only a journal whose every name is one a run makes for this track (its
// three files, their staged files and backups, in the journal's folder) is
// followed: any other name, or a line that is not a journal's, stops the
// run (StopRun, naming the journal) before anything is renamed or removed.
// A rename that fails stops the run too, naming the journal, which then
// stays: every later run of the track stops the same way until the user
// has set it right.
std::optional<std::string> RecoverTrack(const std::string& track);

// The checksum kept in the journal (64-bit FNV-1a).
std::uint64_t JournalChecksum(std::span<const std::uint8_t> bytes);
// The size and checksum of these bytes.
inline StagedContent ContentOf(std::span<const std::uint8_t> bytes) {
  return {bytes.size(), JournalChecksum(bytes)};
}

}  // namespace toolkit
