#pragma once
// File access of the converters: whole files in, whole files out.
//
// Inputs are read into memory at once, or mapped whole (the definition files
// reshape reads, the object unshape reads). A binary output is finished in memory
// and then put in place by writing a temporary file beside it, created
// exclusively, and renaming it over the target: the user's file is either
// the old one or the complete new one, never a half-written one.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapped_file.hpp"

namespace toolkit {

// Inputs of 2 GiB or more are refused: every size and position of the
// formats is a signed 32-bit value.
inline constexpr std::int64_t kMaxInputSize = 0x7FFFFFFF;

// The whole file, read once (a pipe, a FIFO or a device as a stream);
// FileError when it cannot be opened or read, "<name> is a folder" (QuickEnd)
// for a folder, QuickEnd when it is 2 GiB or larger.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
// The same, as text (a definition file).
std::string ReadWholeText(const std::string& path);

// The name that stands for standard input where the user names an input.
inline constexpr std::string_view kStandardInput = "-";
// An input the user named: ReadWholeFile, or standard input for "-".
std::vector<std::uint8_t> ReadInput(const std::string& name);

// An input the user named, as ReadInput reads it, for a reader that keeps
// only what it needs of it: opened at once (the stops of a name that cannot
// be opened come now), then read piece by piece. A stop that the reader
// throws on a piece is held until the rest is read, so that a fault of the
// reading itself (a file of 2 GiB or more, a failed read) comes first, as
// when the input is read whole.
class InputPieces {
 public:
  static constexpr std::size_t kPiece = std::size_t{1} << 20;

  explicit InputPieces(const std::string& name);
  ~InputPieces();
  InputPieces(const InputPieces&) = delete;
  InputPieces& operator=(const InputPieces&) = delete;

  // Gives every piece of the input (at most kPiece bytes each) to `take`,
  // in order, to its end.
  void ReadEach(const std::function<void(std::string_view)>& take);

 private:
  std::string name_;
  std::FILE* file_;
};

// Files the programs open by a fixed name (flavor.def, vertex.def,
// offsets.tmp, <track>.new) are theirs only as regular files in the current
// folder: a link there is never followed and a folder, FIFO or device is
// never opened. Such a name stops the run (QuickEnd: "<name> is a
// link: it is not followed", "<name> is a folder" or "<name> is not a
// regular file").
//
// ReadOwnText: the whole file, as ReadWholeText, refused as above.
std::string ReadOwnText(const std::string& name);
// The same, mapped into memory where it can be (a regular file of some
// size: platform::MappedText), read into `read` otherwise.
struct FileText {
  std::string read;
  std::optional<platform::MappedText> mapped;

  std::string_view view() const { return mapped ? mapped->text() : std::string_view(read); }
  std::span<const std::uint8_t> bytes() const {
    const std::string_view v = view();
    return {reinterpret_cast<const std::uint8_t*>(v.data()), v.size()};
  }
};
FileText ReadOwnFileText(const std::string& name);
// ReadInput, mapped into memory where it can be.
FileText ReadInputFileText(const std::string& name);
// Stops when `name` is there and is not a regular file.
void CheckOwnFile(const std::string& name);
// Stops unless `path` leads to a regular file (links followed): FileError
// when there is none, "... is a folder" / "... is not a regular file" for a
// folder, a FIFO or a device, which a file replaced by rename cannot be.
void CheckRegularFile(const std::string& path);
// Creates the file or empties the one there, open for binary writing;
// refused as above, FileError when it cannot be made.
std::FILE* CreateOwnFile(const std::string& name);

// True when both names lead to one file (links followed; "-" is standard
// input), by device and inode or volume and file index, not by spelling.
bool SameFile(const std::string& a, const std::string& b);
// True when `path` is the current folder's entry `name`, as SameFile says,
// or by its spelling when no such file is there yet (letter case aside on
// Windows).
bool NamesEntryHere(const std::string& path, std::string_view name);

// True when the name is taken (a link counts, wherever it leads).
bool FileExists(const std::string& path);

// The most bytes written at once: one write of a few megabytes lets the
// system cache the file in 2 MiB pages, and on a virtual machine that gives
// its free memory back to the host each such page must be supplied again
// (writing 3 MB took 10-40 ms that way against 1.5 ms in pieces).
inline constexpr std::size_t kWritePiece = std::size_t{1} << 18;
// Writes `bytes` at the file's position in pieces of at most kWritePiece
// bytes; false when a write fails. The bytes on the disk are the same.
bool WriteInPieces(std::FILE* file, std::span<const std::uint8_t> bytes);

// Puts an output the user named in place: ReplaceFileContents, but a device
// or FIFO is written to as it is instead of being replaced, and a read-only
// file is refused (CheckCanBeReplaced). FileError or WriteError when that
// fails. `meanwhile`, when given, is done on this
// thread while the new file's data goes to the disk on another, before the
// file is put in place (after the writing, for a device or FIFO); a stop
// it throws comes first.
void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes,
                 const std::function<void()>& meanwhile = {});

// The name that stands for standard output where the user names an output
// (-o -); a file of that name is reached as "./-". Messages call it
// kStandardOutputName.
inline constexpr std::string_view kStandardOutput = "-";
inline constexpr std::string_view kStandardOutputName = "standard output";
// Writes `bytes` to standard output as they are; WriteError for standard
// output when that fails (none open, a full disk).
void WriteStandardOutput(std::span<const std::uint8_t> bytes);
// An output named on the command line (-o): WriteStandardOutput for
// kStandardOutput, WriteOutput for any other name.
void WriteNamedOutput(const std::string& name, std::span<const std::uint8_t> bytes);
// That output as messages call it.
std::string NameOfOutput(const std::string& name);
// What an interrupted run says of that output: left as it was, or (once
// `written`) already in place. Nothing for standard output.
void SayWhatIsLeft(const std::string& name, bool written);

// Puts `bytes` in place as `path`: writes them to a new temporary file in
// the same folder and renames it over `path`. The new file gets the mode of
// the one it replaces (and, as root, its owner and group). A link at `path`
// is replaced itself; what it led to is not touched. Failures: FileError (the
// folder cannot take a new file) or WriteError (a write or the rename
// failed); the temporary file is removed and `path` is left as it was.
void ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes);

// An existing file that the user may not write (a read-only one) is not
// replaced behind their back either: FileError, as if it had been opened for
// writing. A missing file passes. The file is left as it is. Every file a
// run replaces passes this check first, so that every program refuses the
// same files with the same message.
void CheckCanBeReplaced(const std::string& path);

// The name of an output made from `path` in the current folder, as unshape
// writes its files there: the last part of `path` with its extension (from
// its last dot, unless the dot begins the name) replaced by `extension`.
// "tracks/car.3do" and ".svg" give "car.svg"; ".car" gives ".car.svg".
std::string NameInCurrentFolder(const std::string& path, std::string_view extension);

// Renames the finished file `temp` over `target`, giving it the mode (and,
// as root, the owner) of the file it replaces. On failure `temp` is removed,
// `target` is left as it was, and the run stops with WriteError.
void PutInPlace(const std::string& temp, const std::string& target);

// A finished temporary file that has not been put in place yet. The
// destructor removes it unless Commit() renamed it over its target. trackfit
// stages its three files this way and commits them only when all are ready.
//
// Where the system has files without a name (platform::CreateStagedBeside)
// the file has none until Name() or Commit() gives it one: a run killed
// before then leaves nothing behind.
class StagedFile {
 public:
  // Whether the constructor syncs the file's data to the disk (Now), or
  // leaves that to the caller, who syncs it before anything relies on it
  // (Later: SyncNow, for example while other work goes on).
  enum class Sync { Now, Later };
  // Writes `bytes` to a new temporary file beside `target`, never an
  // existing name.
  StagedFile(std::string target, std::span<const std::uint8_t> bytes, Sync sync = Sync::Now);
  // Takes over an existing finished file (for example one that another
  // program wrote) as the replacement of `target`.
  static StagedFile Adopt(std::string finished, std::string target);
  ~StagedFile();
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  StagedFile(const StagedFile&) = delete;

  // The temporary file's name; empty while it has none.
  const std::string& temp_path() const { return temp_; }
  const std::string& target() const { return target_; }
  // Gives the temporary file its name beside the target, when it has none
  // yet, and returns it (for a journal that names it); WriteError for the
  // target on failure.
  const std::string& Name();
  // Syncs the temporary file's data to the disk (Sync::Later); false on
  // failure. Any thread may do it.
  bool Synced() const;
  // Synced, with WriteError for the target on failure.
  void SyncNow() const;
  // Gives the temporary file the target's mode and renames it over the
  // target; WriteError on failure.
  void Commit();
  // Syncs the temporary file on a second thread while `meanwhile` (when
  // given) runs on this one, then commits it. A stop that `meanwhile`
  // throws comes first; either way the file is not put in place then.
  void SyncAndCommit(const std::function<void()>& meanwhile);

 private:
  StagedFile() = default;
  std::string target_;
  std::string temp_;
  std::FILE* unnamed_ = nullptr;  // open until it is given a name
  bool committed_ = false;
};

// Removes a file if it is there ("del X > nul"); true when it is gone.
bool RemoveFile(const std::string& path);

}  // namespace toolkit
