#pragma once
// The one way the programs put an output file in place. The new content is
// written to a new file beside the target (created exclusively, never an
// existing name) and renamed over the target only when it is whole: the
// user's file is either the old one or the complete new one, never a
// half-written one. The new file gets the mode of the one it replaces (and,
// as root, its owner and group); a link at the target is replaced itself,
// what it led to is not touched. An output that is never put in place is
// removed, and the target stays as it was.
//
// Where the system has files without a name the new file has none until
// Name() or PutInPlace() gives it one: a run killed before then, even by a
// kill that leaves no time to clean up, leaves nothing behind.
//
// A device or a FIFO (/dev/null, a pipe the user named) is written in place
// instead: it cannot be replaced by a file.
//
// The data goes to the disk before the rename only where the caller asks
// for it (SyncNow, SyncAndPutInPlace): a binary object or a track is synced,
// the definition files are not.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace toolkit {

class StagedOutput {
 public:
  // The output of `target`, beside it (without a name where the system
  // allows) or in place for a device or a FIFO. An existing target that
  // may not be written is refused (CheckCanBeReplaced); StopCantOpen when no
  // new file can be made.
  static StagedOutput Beside(std::string target);
  // The same, the new file named from the start: a file without a name
  // costs a small object's conversion about a fifth of its time on a busy
  // ext4 disk, and what a kill leaves of a named one is removed by the next
  // run of the folder (RemoveFilesOfEndedRuns).
  static StagedOutput NamedBeside(std::string target);
  // A new file beside `target` that has no name, or nothing where the
  // system has no such files or the target is a device or a FIFO.
  static std::optional<StagedOutput> UnnamedBeside(std::string target);
  // Takes over a finished file that another program wrote as the new
  // content of `target`.
  static StagedOutput Adopt(std::string finished, std::string target);

  ~StagedOutput();
  StagedOutput(StagedOutput&& other) noexcept;
  StagedOutput& operator=(StagedOutput&&) = delete;
  StagedOutput(const StagedOutput&) = delete;

  // The file to write to, open for binary writing (null once it is closed).
  std::FILE* file() const { return file_; }
  // Writes `bytes` at the file's position; StopCantWrite for the target (and
  // the new file removed) when that fails.
  void Write(std::span<const std::uint8_t> bytes);
  const std::string& target() const { return target_; }
  // The new file's name beside the target; empty while it has none, and
  // for an output written in place.
  const std::string& temp_path() const { return temp_; }
  // Gives the new file its name beside the target, when it has none yet,
  // and returns it (for a journal that names it); StopCantWrite for the
  // target on failure.
  const std::string& Name();
  // Name, but false (the file left as it is, without a name) when none can
  // be had.
  bool TryToName();
  // Syncs the written data to the disk; false on failure. Any thread may
  // do it while this one waits.
  bool Synced() const;
  // Synced, with StopCantWrite for the target on failure.
  void SyncNow() const;
  // Closes the file and renames it over the target with the target's
  // mode (closes a device or a FIFO); StopCantWrite on failure, the new file
  // removed and the target left as it was. Nothing the second time.
  void PutInPlace();
  // Syncs the file on a second thread while `meanwhile` (when given) runs
  // on this one, then puts it in place. A stop that `meanwhile` throws
  // comes first; either way the file is not put in place then. A device
  // or a FIFO is closed first, then `meanwhile` runs.
  void SyncAndPutInPlace(const std::function<void()>& meanwhile);

 private:
  StagedOutput(std::string target, std::FILE* file, std::string temp);
  // Closes the file; false when its last writes failed.
  bool Close();
  // Closes and removes what was made, and marks the output done.
  void Drop();

  std::string target_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  bool in_place_ = false;  // a device or a FIFO, written as it is
  bool done_ = false;      // put in place, or dropped
};

}  // namespace toolkit
