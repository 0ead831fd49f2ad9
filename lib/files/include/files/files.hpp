#pragma once
// File access of the converters: whole files in, whole files out.
//
// Inputs are read into memory at once, or mapped whole (the definition files
// reshape reads, the object unshape reads). A binary output is finished in
// memory and then put in place as one StagedOutput (files/staged_output.hpp).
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
// StopCantOpen when it cannot be opened or read, "<name> is a folder" (StopRun)
// for a folder, StopRun when it is 2 GiB or larger.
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
// never opened. Such a name stops the run (StopRun: "<name> is a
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
// Stops unless `path` leads to a regular file (links followed): StopCantOpen
// when there is none, "... is a folder" / "... is not a regular file" for a
// folder, a FIFO or a device, which a file replaced by rename cannot be.
void CheckRegularFile(const std::string& path);
// Creates the file or empties the one there, open for binary writing;
// refused as above, StopCantOpen when it cannot be made.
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
// its free memory back to the host each such page must be supplied again,
// which costs several times the writing itself.
inline constexpr std::size_t kWritePiece = std::size_t{1} << 18;
// Writes `bytes` at the file's position in pieces of at most kWritePiece
// bytes; false when a write fails. The bytes on the disk are the same.
bool WriteInPieces(std::FILE* file, std::span<const std::uint8_t> bytes);

// Puts `bytes` in place as `path` (StagedOutput::Beside): through a new file
// beside it, synced to the disk and renamed over it; a device or FIFO is
// written to as it is, and a read-only file is refused (CheckCanBeReplaced).
// StopCantOpen or StopCantWrite when that fails, `path` left as it was.
// `meanwhile`, when given, is done on this thread while the new file's data
// goes to the disk on another, before the file is put in place (after the
// writing, for a device or FIFO); a stop it throws comes first.
void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes,
                 const std::function<void()>& meanwhile = {});

// The name that stands for standard output where the user names an output
// (-o -); a file of that name is reached as "./-". Messages call it
// kStandardOutputName.
inline constexpr std::string_view kStandardOutput = "-";
inline constexpr std::string_view kStandardOutputName = "standard output";
// Writes `bytes` to standard output as they are; StopCantWrite for standard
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

// An existing file that the user may not write (a read-only one) is not
// replaced behind their back either: StopCantOpen, as if it had been opened for
// writing. A missing file passes. The file is left as it is. Every file a
// run replaces passes this check first, so that every program refuses the
// same files with the same message.
void CheckCanBeReplaced(const std::string& path);

// The name of an output made from `path` in the current folder, as unshape
// writes its files there: the last part of `path` with its extension (from
// its last dot, unless the dot begins the name) replaced by `extension`.
// "tracks/car.3do" and ".svg" give "car.svg"; ".car" gives ".car.svg".
std::string NameInCurrentFolder(const std::string& path, std::string_view extension);

// Removes a file if it is there ("del X > nul"); true when it is gone.
bool RemoveFile(const std::string& path);

}  // namespace toolkit
