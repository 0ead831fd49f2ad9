#pragma once
// The file system as the programs need it, the same on Linux, macOS and
// Windows (where names are UTF-8 in the program and wide in the system).
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit::platform {

// fopen with a UTF-8 name.
std::FILE* OpenFile(const std::string& path, const char* mode);
// Creates a new file that did not exist before (never opens an existing
// name), named after `target` in the same folder, open for binary writing.
// Returns the file and its name, or nothing when no such file can be made.
struct NewFile {
  std::FILE* file;
  std::string path;
};
std::optional<NewFile> CreateExclusiveBeside(const std::string& target);
// True when `name` has the form of the names CreateExclusiveBeside gives
// files made beside `target`: "<target>.tmp<digits>-<digits>".
bool IsNameMadeBeside(std::string_view name, std::string_view target);
// A new file without a name in the folder of `target`, open for binary
// writing: it is gone with its last handle, whatever ends the process, until
// NameUnnamedBeside gives it a name. Null where the system or the file
// system has no such files (only Linux has them), or where it could not be
// given a name later (/proc not mounted).
std::FILE* CreateUnnamedBeside(const std::string& target);
// The file a run stages beside `target`: one without a name where the
// system has them (CreateUnnamedBeside; `path` is then empty), otherwise
// one made as CreateExclusiveBeside makes it. Nothing when neither can be
// made.
std::optional<NewFile> CreateStagedBeside(const std::string& target);
// The run that made a temporary file of the name form CreateExclusiveBeside
// gives ("<target>.tmp<pid>-<n>"): its process id, and in `target` the
// name it stands beside. Nothing for a name of any other form.
std::optional<unsigned long long> MakerOfTemporary(std::string_view name, std::string_view& target);
// True when the process `pid` is running (or may be: one of another user).
bool ProcessIsRunning(unsigned long long pid);
// True when `path` is a regular file reached without a link that this
// user owns (on Windows: any regular file).
bool IsOwnRegularFile(const std::string& path);
// The size of the regular file `path` (a link is not followed); nothing
// for anything else.
std::optional<std::int64_t> SizeOfRegularFile(const std::string& path);
// The names in the folder (not "." and ".."); none when it cannot be read.
std::vector<std::string> NamesInFolder(const std::string& folder);
// Gives a file made by CreateUnnamedBeside a name of the kind that
// CreateExclusiveBeside makes, registered in the same way; nothing when
// that fails (/proc not mounted, say).
std::optional<std::string> NameUnnamedBeside(std::FILE* file, const std::string& target);
// Renames `from` over `to`, replacing `to` in one step; false on failure.
bool RenameReplacing(const std::string& from, const std::string& to);

// A regular file held open while a rename replaces it. The system frees a
// replaced file's blocks when its last name and its last open handle are
// gone: held, that work is done when the holder is closed, on any thread,
// instead of inside the rename (with online discard it takes some
// milliseconds for a file of megabytes). Holds nothing where the name is
// anything but a regular file reached without a link, or on Windows, where
// an open file cannot be replaced.
class HeldFile {
 public:
  HeldFile() = default;
  explicit HeldFile(const std::string& path);
  HeldFile(HeldFile&& other) noexcept;
  HeldFile& operator=(HeldFile&&) = delete;
  HeldFile(const HeldFile&) = delete;
  ~HeldFile() { Close(); }
  void Close();

 private:
  int fd_ = -1;
};
bool Remove(const std::string& path);
// True when the name is taken, by anything (a link that leads nowhere too).
bool Exists(const std::string& path);
// `name` in the folder `folder`, with a separator between them unless the
// folder ends with one ("/", on Windows also "\\" and a drive's ":").
std::string PathInFolder(const std::string& folder, const std::string& name);
// Makes the folder `path` (its parent must be there); true when it was made.
bool MakeFolder(const std::string& path);
// Removes the folder `path` if it is empty; true when it is gone.
bool RemoveEmptyFolder(const std::string& path);
// Writes the file's data to the disk before it is renamed into place.
bool SyncFile(std::FILE* file);
// Moves a file's position to `offset`; false on failure.
bool SeekFile(std::FILE* file, std::size_t offset);
// Has the system start writing the file's bytes at `offset` to the disk and
// returns at once (Linux; nothing elsewhere): a sync later has less to wait
// for.
void StartWriteback(std::FILE* file, std::size_t offset, std::size_t length);
// Reserves the disk space for the first `bytes` bytes of a file about to be
// written, where the system can do so at once (Linux): the writes that
// follow then only copy data, which makes a large file much quicker to
// write. Nothing is written and nothing is reported: where it cannot be
// done, or fails (a full disk), the writes go on as they would have, and
// report what they meet.
void ReserveSpace(std::FILE* file, std::int64_t bytes);

// What a name stands for. Other is anything that holds no stored bytes of
// its own: a device, a FIFO, a socket.
enum class FileKind { Missing, Regular, Folder, Link, Other };
// Whether a link at the end of a name is followed.
enum class Links { Follow, Refuse };
// The kind of `path`; with Links::Refuse a link is reported as Link (on
// Windows: any reparse point), with Links::Follow as what it leads to.
FileKind KindOf(const std::string& path, Links links);

// What makes a file itself, whatever name reaches it: device and inode, or
// on Windows volume serial number and file index.
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileId&) const = default;
};
// The file that `path` leads to (links followed); nothing when there is none.
std::optional<FileId> IdOf(const std::string& path);
// The file behind standard input.
std::optional<FileId> IdOfStandardInput();
// Where the last separator of folders in `path` stands ('/', and on Windows
// also '\\'), or npos when it has none.
std::size_t LastSeparator(std::string_view path);
// True when `name` is one entry of a folder, never a path: it holds no
// separator of folders, nor on Windows the ':' of a drive or a stream.
bool IsPlainEntryName(std::string_view name);
// Makes `file` take bytes as they are: a Windows stream in text mode writes
// CR LF for each LF. Elsewhere streams take bytes as they are already.
void SetBinaryMode(std::FILE* file);

// True when `path` names the entry `name` of the current folder: its last
// part is `name` (letter case aside on Windows) and the folder it lies in is
// the current one, however it is written.
bool NamesEntryHere(const std::string& path, std::string_view name);

// An opened file and what it is. When `file` is null nothing is open: the
// kind then says why when the name is there but was refused, and errno says
// why for any other failure.
struct Opened {
  std::FILE* file = nullptr;
  FileKind kind = FileKind::Missing;
  std::int64_t size = -1;  // of a regular file; -1 for a stream
};
// Opens an existing file for binary reading. A folder is never opened
// (kind Folder). With Links::Refuse a link is not followed and a file that is
// not regular is not opened either, and a FIFO is not waited for.
Opened OpenToRead(const std::string& path, Links links);
// A copy of standard input, open for binary reading.
Opened OpenStandardInput();
// A copy of standard output, open for binary writing (bytes as they are,
// line ends included); null when there is none.
std::FILE* OpenStandardOutput();
// Creates a regular file or empties the one that is there, for binary
// writing, never through a link and never when the name is something else
// (a FIFO is not waited for): kind Link, Folder or Other then.
Opened OpenOwnToWrite(const std::string& path);
// Gives the finished file `temp`, about to replace `target`, the mode of
// `target` (and as root its owner and group), or the mode of a new file when
// `target` is not a regular file. False when it cannot be set.
bool MatchMode(const std::string& temp, const std::string& target);

}  // namespace toolkit::platform
