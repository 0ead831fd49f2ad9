/*
 * Gives the program one set of file operations over POSIX and Windows. Where a file is opened for
 * reading or writing, its kind is taken from the open descriptor and not from the name, so the
 * answer holds for the very file in use. New output starts as a temporary file beside its target,
 * with or without a name; it is synced, given its mode, named if need be, and then renamed over
 * the target. Temporary names are in the clean-up registry from their creation until
 * RenameReplacing or Remove takes them out. Failures come back as empty values or false, often
 * with errno telling why.
 */
#include "platform/files.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/cleanup.hpp"
#include "platform/folder_lock.hpp"

#ifdef _WIN32
#include <cctype>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include "platform/utf16.hpp"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#endif

#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif

namespace toolkit::platform {
namespace {

// A narrow string given to std::filesystem::path on Windows is read in the system's code page, so
// UTF-8 has to be widened first.
std::filesystem::path PathOf(const std::string& s) {
#ifdef _WIN32
  return std::filesystem::path(ToUtf16(s));
#else
  return std::filesystem::path(s);
#endif
}

#ifdef _WIN32
// The defaults are the answer for a name that cannot be opened. The id is filled in only for disk
// files whose information could be read.
struct Inspected {
  FileKind kind = FileKind::Missing;
  FileId id;
};

// errno for the Windows errors the callers tell apart.
void SetErrnoFromLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    case ERROR_TOO_MANY_OPEN_FILES:
      errno = EMFILE;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    default:
      // Everything not listed, a sharing violation for example, reads as a lack of access.
      errno = EACCES;
  }
}

// The kind and identity of an open handle.
Inspected InspectHandle(HANDLE h) {
  Inspected result;
  // Consoles and pipes end here as Other and get no id.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    result.kind = FileKind::Other;
    return result;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) {
    result.kind = FileKind::Other;
    return result;
  }
  result.id = {info.dwVolumeSerialNumber,
               (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  // Tested before the folder bit: a link to a folder carries both attributes and would otherwise
  // pass for a folder.
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    result.kind = FileKind::Link;
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    result.kind = FileKind::Folder;
  } else {
    result.kind = FileKind::Regular;
  }
  return result;
}

HANDLE OpenHandle(const std::string& path, DWORD access, DWORD disposition, Links links) {
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // lets a folder be opened and seen as one
  // Opens the link itself instead of what it points to, so that InspectHandle can see it is one.
  if (links == Links::Refuse) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  return CreateFileW(ToUtf16(path).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                     flags, nullptr);
}

Inspected Inspect(const std::string& path, Links links) {
  // Access 0 asks for attributes only, which works even on a file whose contents may not be read.
  HANDLE h = OpenHandle(path, 0, OPEN_EXISTING, links);
  if (h == INVALID_HANDLE_VALUE) {
    // As a failed stat does: errno says why (a missing file, no access).
    SetErrnoFromLastError();
    return {};
  }
  const Inspected result = InspectHandle(h);
  CloseHandle(h);
  return result;
}

// The handle as a C stream; the handle is closed when that fails.
std::FILE* StreamOf(HANDLE h, int flags, const char* mode) {
  // From here on the descriptor owns the handle, and the stream then owns the descriptor. Each
  // failure therefore closes just the outermost owner; closing the handle as well would close it
  // twice.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return nullptr;
  }
  std::FILE* f = _fdopen(fd, mode);
  if (f == nullptr) _close(fd);
  return f;
}
#else
// Pipes, sockets and devices are Other. Link needs a mode from lstat, since stat describes the
// target of a link.
FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISLNK(mode)) return FileKind::Link;
  return FileKind::Other;
}

// The stream of a descriptor that fstat found to be what `opened` says;
// the descriptor is closed when nothing is returned.
Opened StreamOf(int fd, const struct stat& st, const char* mode) {
  Opened opened;
  opened.kind = KindOfMode(st.st_mode);
  if (opened.kind == FileKind::Regular) opened.size = static_cast<std::int64_t>(st.st_size);
  // Reads and writes wait again as usual once the file is known.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  opened.file = fdopen(fd, mode);
  if (opened.file == nullptr) close(fd);
  return opened;
}

// What a name turned out to be when opening it failed: a refusal when it is
// not a regular file, otherwise the failure as errno says.
Opened RefusedOrFailed(const std::string& path) {
  // Kept aside because lstat may overwrite it, and the caller wants the reason that the open
  // failed. A link opened with O_NOFOLLOW, for example, fails and comes back as kind Link with
  // that errno.
  const int error = errno;
  Opened opened;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    opened.kind = KindOfMode(st.st_mode);
  }
  errno = error;
  return opened;
}
#endif

}  // namespace

FileKind KindOf(const std::string& path, Links links) {
#ifdef _WIN32
  return Inspect(path, links).kind;
#else
  struct stat st;
  const int rc = links == Links::Follow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
  // Missing covers every failed stat, also one in a folder that may not be searched; errno tells
  // the cases apart.
  return rc == 0 ? KindOfMode(st.st_mode) : FileKind::Missing;
#endif
}

// Equal ids mean the same file, whatever the two paths look like: device and inode on POSIX,
// volume serial number and file index on Windows. Links are followed, so a link has the id of its
// target.
std::optional<FileId> IdOf(const std::string& path) {
#ifdef _WIN32
  const Inspected found = Inspect(path, Links::Follow);
  if (found.kind == FileKind::Missing || found.kind == FileKind::Other) return std::nullopt;
  return found.id;
#else
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
#endif
}

std::optional<FileId> IdOfStandardInput() {
#ifdef _WIN32
  // The handle belongs to the process and stays open; InspectHandle only looks at it.
  const Inspected found = InspectHandle(GetStdHandle(STD_INPUT_HANDLE));
  if (found.kind == FileKind::Missing || found.kind == FileKind::Other) return std::nullopt;
  return found.id;
#else
  struct stat st;
  if (fstat(0, &st) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
#endif
}

// Tells whether the path stands for the entry `name` of the current folder. The last part is
// compared as text and the folder by identity, so "a.txt", "./a.txt" and the absolute path all
// match "a.txt". The entry itself need not exist.
bool NamesEntryHere(const std::string& path, std::string_view name) {
  const std::filesystem::path p = PathOf(path);
#ifdef _WIN32
  const std::wstring leaf = p.filename().wstring();
  const std::wstring wanted = ToUtf16(std::string(name));
  const bool same_name =
      leaf.size() == wanted.size() &&
      std::equal(leaf.begin(), leaf.end(), wanted.begin(), [](wchar_t a, wchar_t b) {
        // Only ASCII letters are compared without regard to case; other characters have to be
        // identical.
        return a < 128 && b < 128 ? std::tolower(a) == std::tolower(b) : a == b;
      });
#else
  const bool same_name = p.filename().string() == name;
#endif
  if (!same_name) return false;
  const std::filesystem::path folder = p.parent_path();
  // A bare name has no folder part, which already means the current folder.
  if (folder.empty()) return true;
  std::error_code ec;
  return std::filesystem::equivalent(folder, std::filesystem::current_path(ec), ec) && !ec;
}

// Opens a file for reading and says what it is. A kind without a stream is a refusal: folders are
// always refused, and with Links::Refuse so is everything but a regular file. With Links::Follow,
// pipes and devices are let through.
Opened OpenToRead(const std::string& path, Links links) {
#ifdef _WIN32
  HANDLE h = OpenHandle(path, GENERIC_READ, OPEN_EXISTING, links);
  if (h == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return {};
  }
  Opened opened;
  opened.kind = InspectHandle(h).kind;
  // A folder gets this far because OpenHandle asks for backup semantics, which let it be opened
  // like a file.
  if (opened.kind == FileKind::Folder ||
      (links == Links::Refuse && opened.kind != FileKind::Regular)) {
    CloseHandle(h);
    return opened;
  }
  LARGE_INTEGER size{};
  if (opened.kind == FileKind::Regular && GetFileSizeEx(h, &size)) opened.size = size.QuadPart;
  opened.file = StreamOf(h, _O_RDONLY, "rb");
  return opened;
#else
  int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
  // Without O_NONBLOCK, opening a named pipe that has no writer would wait here before its kind
  // could be checked. StreamOf clears the flag again.
  if (links == Links::Refuse) flags |= O_NOFOLLOW | O_NONBLOCK;
  const int fd = open(path.c_str(), flags);
  if (fd < 0) return links == Links::Refuse ? RefusedOrFailed(path) : Opened{};
  struct stat st;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return {};
  }
  const FileKind kind = KindOfMode(st.st_mode);
  if (kind == FileKind::Folder || (links == Links::Refuse && kind != FileKind::Regular)) {
    close(fd);
    return Opened{nullptr, kind, -1};
  }
  return StreamOf(fd, st, "rb");
#endif
}

Opened OpenStandardInput() {
#ifdef _WIN32
  // A duplicate, so that closing the returned stream leaves the program's own standard input open.
  const int fd = _dup(_fileno(stdin));
  if (fd < 0) return {};
  // In text mode the C library would turn CR LF into LF and take Ctrl-Z for the end of the input.
  _setmode(fd, _O_BINARY);
  Opened opened;
  opened.kind = InspectHandle(GetStdHandle(STD_INPUT_HANDLE)).kind;
  if (opened.kind == FileKind::Folder) opened.kind = FileKind::Other;
  opened.file = _fdopen(fd, "rb");
  if (opened.file == nullptr) _close(fd);
  return opened;
#else
  // The duplicate is closed in programs started later, but it shares its read position with
  // descriptor 0, which the size below relies on.
  const int fd = fcntl(0, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return {};
  struct stat st;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return {};
  }
  if (S_ISDIR(st.st_mode)) {
    close(fd);
    return Opened{nullptr, FileKind::Folder, -1};
  }
  Opened opened = StreamOf(fd, st, "rb");
  // A file given as standard input may have been read from already: what
  // is left of it is the input.
  if (opened.file != nullptr && opened.size >= 0) {
    const off_t at = lseek(fd, 0, SEEK_CUR);
    // A file of 100 bytes with 30 already read has 70 left; a position past the end gives 0, and
    // -1 means that the size is not known.
    opened.size = at < 0 ? -1 : std::max<std::int64_t>(0, opened.size - at);
  }
  return opened;
#endif
}

// Returns a second stream on standard output, which the caller can close to learn of late write
// errors while descriptor 1 stays open. It has its own buffer, so text still waiting in stdout is
// not kept in order with it.
std::FILE* OpenStandardOutput() {
#ifdef _WIN32
  const int fd = _dup(_fileno(stdout));
  if (fd < 0) return nullptr;
  _setmode(fd, _O_BINARY);
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
#else
  const int fd = fcntl(1, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) close(fd);
#endif
  return file;
}

Opened OpenOwnToWrite(const std::string& path) {
#ifdef _WIN32
  // OPEN_ALWAYS keeps the contents of an existing file. SetEndOfFile below cuts it at position 0,
  // after the handle has proved to be a regular file.
  HANDLE h = OpenHandle(path, GENERIC_WRITE, OPEN_ALWAYS, Links::Refuse);
  if (h == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    Opened failed;
    const FileKind there = Inspect(path, Links::Refuse).kind;
    // A kind is reported only when something other than a regular file is in the way; otherwise
    // the result is a plain failure and errno explains it.
    if (there != FileKind::Regular && there != FileKind::Missing) failed.kind = there;
    return failed;
  }
  Opened opened;
  opened.kind = InspectHandle(h).kind;
  if (opened.kind != FileKind::Regular || !SetEndOfFile(h)) {
    if (opened.kind == FileKind::Regular) SetErrnoFromLastError();
    CloseHandle(h);
    // A regular file that could not be emptied is returned as Missing, so that the caller takes it
    // for a failure and not for a refusal of its kind.
    return Opened{nullptr, opened.kind == FileKind::Regular ? FileKind::Missing : opened.kind, -1};
  }
  opened.size = 0;
  opened.file = StreamOf(h, _O_WRONLY, "wb");
  return opened;
#else
  // O_TRUNC is left out on purpose, as the contents may go only after the check below. O_NONBLOCK
  // makes a named pipe without a reader fail at once instead of waiting, and RefusedOrFailed then
  // reports its kind.
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return RefusedOrFailed(path);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const FileKind kind = KindOfMode(st.st_mode);
    close(fd);
    return Opened{nullptr, kind, -1};
  }
  // Emptied only now that it is known to be a regular file, and only when
  // it holds something: some file systems (ext4) take a file emptied and
  // written again for one being replaced and start writing its data to the
  // disk when it is closed. For offsets.tmp, removed moments later, that is
  // 12.8 MB written for nothing, a removal that waits for it, and a sync of
  // the run's output that may wait for it too.
  if (st.st_size != 0 && ftruncate(fd, 0) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return {};
  }
  // StreamOf takes the size from here, and the one fstat gave is out of date after the cut.
  st.st_size = 0;
  return StreamOf(fd, st, "wb");
#endif
}

// Gives a finished temporary file the mode, and for root also the owner, of the file it will
// replace. Without such a file it gets what a newly created file would have. It belongs before the
// rename, so that the target never appears with the private mode 0600.
bool MatchMode(const std::string& temp, const std::string& target) {
#ifdef _WIN32
  // Windows files carry no mode bits of this kind; a read-only target cannot
  // be replaced at all.
  (void)temp;
  (void)target;
  return true;
#else
  struct stat wanted;
  const bool replaces = stat(target.c_str(), &wanted) == 0 && S_ISREG(wanted.st_mode);
  mode_t mode;
  if (replaces) {
    // Keeps the permission, set-ID and sticky bits and drops the file type.
    mode = wanted.st_mode & 07777;
  } else {
    // POSIX reads the mask only by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the new mode is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // The checks and changes below all go through this descriptor, so they meet the same file even
  // if the name changes hands meanwhile.
  const int fd = open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat got;
  bool ok = fstat(fd, &got) == 0;
  if (ok && !S_ISREG(got.st_mode)) {
    // What was made to take the target's place is no file: errno says so.
    errno = S_ISDIR(got.st_mode) ? EISDIR : EINVAL;
    ok = false;
  }
  // The owner first: a change of owner clears the set-user-ID bits.
  if (ok && replaces && geteuid() == 0 &&
      (got.st_uid != wanted.st_uid || got.st_gid != wanted.st_gid)) {
    ok = fchown(fd, wanted.st_uid, wanted.st_gid) == 0;
  }
  // A failed change of owner skips this, so the target's set-ID bits are not put on a file that
  // should have changed hands first.
  ok = ok && fchmod(fd, mode) == 0;
  const int error = errno;
  close(fd);
  errno = error;
  return ok;
#endif
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
#ifdef _WIN32
  const std::string m(mode);
  return _wfopen(ToUtf16(path).c_str(), std::wstring(m.begin(), m.end()).c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

namespace {

// Tries the names <target>.tmp<pid>-<n> one after the other until `take`
// makes one of them (0), or fails for another reason than the name being
// taken (EEXIST); returns the name made. An interrupted run removes what it
// made: the name is registered in the same step as it is made.
template <typename Take>
std::optional<std::string> TakeNameBeside(const std::string& target, Take take) {
  // Moves on with each try, so that two names made within one tick of the clock differ; it is
  // atomic because threads may create files at the same time.
  static std::atomic<unsigned> counter{0};
  const auto stamp =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
#ifdef _WIN32
  const unsigned long long pid = GetCurrentProcessId();
#else
  const unsigned long long pid = static_cast<unsigned long long>(getpid());
#endif
  // A signal that arrives between the creation and RegisterTemporary would end the run with a file
  // the handler does not know of. Held here, it waits until the name is registered.
  SignalsHeld held;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // With target "out.bin", process 42, a stamp of 5000123 and the counter at 0, the name is
    // "out.bin.tmp42-123"; if that is taken, the next try ends in 124.
    std::string name =
        target + ".tmp" + std::to_string(pid) + "-" + std::to_string((stamp + counter++) % 1000000);
    const int error = take(name);
    if (error == EEXIST) continue;
    if (error != 0) return std::nullopt;
    RegisterTemporary(name);
    return name;
  }
  return std::nullopt;
}

}  // namespace

// For target "out.bin", "out.bin.tmp42-123" matches, while "out.bin.tmp42-" and "out.bin.tmp4x-1"
// do not. A second dash fails too, because what follows the first one must be all digits.
bool IsNameMadeBeside(std::string_view name, std::string_view target) {
  constexpr std::string_view kTag = ".tmp";
  if (name.size() <= target.size() + kTag.size() || name.substr(0, target.size()) != target ||
      name.substr(target.size(), kTag.size()) != kTag) {
    return false;
  }
  const std::string_view numbers = name.substr(target.size() + kTag.size());
  const std::size_t dash = numbers.find('-');
  auto digits = [](std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return dash != std::string_view::npos && digits(numbers.substr(0, dash)) &&
         digits(numbers.substr(dash + 1));
}

std::optional<NewFile> CreateExclusiveBeside(const std::string& target) {
  std::FILE* f = nullptr;
  auto name = TakeNameBeside(target, [&](const std::string& name) {
#ifdef _WIN32
    int fd = -1;
    if (_wsopen_s(&fd, ToUtf16(name).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                  _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0) {
      // 0 would mean that the file was made, so a failure that left errno at 0 is given as EIO.
      return errno == EEXIST ? EEXIST : (errno != 0 ? errno : EIO);
    }
    f = _fdopen(fd, "wb");
    if (f == nullptr) _close(fd);
#else
    // Private until it is finished: MatchMode gives it its final mode.
    const int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? EEXIST : (errno != 0 ? errno : EIO);
    f = fdopen(fd, "wb");
    if (f == nullptr) close(fd);
#endif
    // Returned even when the stream could not be made: the file exists by now and has to be
    // registered. The null stream is dealt with below, where Remove deletes the file and takes it
    // off the registry.
    return 0;
  });
  if (!name) return std::nullopt;
  if (f == nullptr) {
    Remove(*name);
    return std::nullopt;
  }
  return NewFile{f, std::move(*name)};
}

// Makes a file that has no name yet, so a run that dies leaves nothing behind: the system frees it
// with its last descriptor. A null result is no error for CreateStagedBeside, which then makes a
// named file.
std::FILE* CreateUnnamedBeside([[maybe_unused]] const std::string& target) {
#if defined(__linux__) && defined(O_TMPFILE)
  // NameUnnamedBeside links the file through its entry in /proc.
  static const bool can_be_named = access("/proc/self/fd", X_OK) == 0;
  if (!can_be_named) return nullptr;
  // It has to be the target's own folder, as neither a link nor a rename can cross file systems.
  const std::string folder = FolderOf(target);
  // Private until it is finished, as a named temporary file is.
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "wb");
  if (f == nullptr) close(fd);
  return f;
#else
  return nullptr;
#endif
}

std::optional<std::string> NameUnnamedBeside([[maybe_unused]] std::FILE* file,
                                             [[maybe_unused]] const std::string& target) {
#if defined(__linux__) && defined(O_TMPFILE)
  const std::string self = "/proc/self/fd/" + std::to_string(fileno(file));
  return TakeNameBeside(target, [&](const std::string& name) {
    // The /proc entry is a symbolic link, and AT_SYMLINK_FOLLOW makes linkat link the open file
    // behind it. A name that exists is not replaced but gives EEXIST, on which TakeNameBeside
    // tries the next one.
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    return errno == EEXIST ? EEXIST : (errno != 0 ? errno : EIO);
  });
#else
  return std::nullopt;
#endif
}

// An empty name in the result marks the unnamed kind, which needs NameUnnamedBeside before it can
// be renamed into place.
std::optional<NewFile> CreateStagedBeside(const std::string& target) {
  if (std::FILE* unnamed = CreateUnnamedBeside(target)) return NewFile{unnamed, {}};
  return CreateExclusiveBeside(target);
}

// Splits a temporary name into its target and the process that made it. `target` is set only on
// success and is a view into `name`, so it lives no longer than that text.
std::optional<unsigned long long> MakerOfTemporary(std::string_view name,
                                                   std::string_view& target) {
  // "<target>.tmp<pid>-<n>": digits on both sides of the last dash.
  const auto dash = name.rfind('-');
  // Taking the last tag before the last dash lets the target itself look like a temporary name:
  // "a.tmp1-2.tmp42-7" gives target "a.tmp1-2" and process 42.
  const auto tmp = name.rfind(".tmp", dash);
  if (dash == std::string_view::npos || tmp == std::string_view::npos || tmp == 0) {
    return std::nullopt;
  }
  const auto digits = [](std::string_view s) {
    // Any number of 19 digits fits into 64 bits, so stoull below cannot overflow and throw.
    return !s.empty() && s.size() <= 19 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const std::string_view pid = name.substr(tmp + 4, dash - tmp - 4);
  if (!digits(pid) || !digits(name.substr(dash + 1))) return std::nullopt;
  target = name.substr(0, tmp);
  return std::stoull(std::string(pid));
}

bool ProcessIsRunning(unsigned long long pid) {
#ifdef _WIN32
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  // Being denied access shows that the process exists; other errors count as not running.
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
#else
  // kill takes 0 for the caller's own process group, and a larger value could turn negative in
  // pid_t and address a group as well.
  if (pid == 0 || pid > static_cast<unsigned long long>(INT32_MAX)) return false;
  // Signal 0 sends nothing and only checks. An error other than ESRCH, such as EPERM for another
  // user's process, means that it is there.
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}

// A link does not count, even one to a regular file. On POSIX the file must also belong to the
// effective user; on Windows only the kind is checked.
bool IsOwnRegularFile(const std::string& path) {
#ifdef _WIN32
  return Inspect(path, Links::Refuse).kind == FileKind::Regular;
#else
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
#endif
}

std::optional<std::int64_t> SizeOfRegularFile(const std::string& path) {
  std::error_code ec;
  const auto p = PathOf(path);
  // symlink_status does not follow a link, whereas file_size would give the size of its target.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(p, ec))) {
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(p, ec);
  if (ec) return std::nullopt;
  return static_cast<std::int64_t>(size);
}

// Gives bare names, without "." and "..", in whatever order the system lists them. A folder that
// cannot be read gives an empty list, and an error on the way ends it with the names found so far.
std::vector<std::string> NamesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(PathOf(folder), ec), end; !ec && it != end;
       it.increment(ec)) {
#ifdef _WIN32
    names.push_back(ToUtf8(it->path().filename().wstring()));
#else
    names.push_back(it->path().filename().string());
#endif
  }
  return names;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
#ifdef _WIN32
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy,
  // which would not be a single step.
  const bool renamed = MoveFileExW(ToUtf16(from).c_str(), ToUtf16(to).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  const bool renamed = std::rename(from.c_str(), to.c_str()) == 0;
#endif
  // The old name is gone, so the handler has nothing to delete under it. After a failed rename it
  // stays registered and is still cleaned up.
  if (renamed) UnregisterTemporary(from);
  return renamed;
}

// Holds a regular file open without reading it; for anything else fd_ stays at -1. While a
// descriptor is open, POSIX keeps the file's data even after its name is removed or replaced, and
// frees it at the last close.
HeldFile::HeldFile(const std::string& path) {
#ifndef _WIN32
  fd_ = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st;
  if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) Close();
#else
  (void)path;
#endif
}

// The source is left with -1, so that the two objects do not close one descriptor twice.
HeldFile::HeldFile(HeldFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

void HeldFile::Close() {
#ifndef _WIN32
  if (fd_ >= 0) close(fd_);
#endif
  fd_ = -1;
}

// Succeeds when nothing is left under the name, which includes a name that did not exist. If the
// file is still there it stays registered, so an interrupted run tries again.
bool Remove(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(PathOf(path), ec);
  const bool gone = !ec && !Exists(path);
  if (gone) UnregisterTemporary(path);
  return gone;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  // The link itself is looked at, so one that points nowhere still exists.
  return std::filesystem::exists(std::filesystem::symlink_status(PathOf(path), ec));
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
  // An empty folder counts as already separated, so the name comes back as it is and not as
  // "/name", which would be in the root. "out" and "out/" both give "out/name".
  const char last = folder.empty() ? '/' : folder.back();
#ifdef _WIN32
  // "C:" followed by a name means the current folder of that drive; a slash between them would
  // change it to the drive's root.
  const bool separated = last == '/' || last == '\\' || last == ':';
#else
  const bool separated = last == '/';
#endif
  return separated ? folder + name : folder + "/" + name;
}

// False also when the folder already exists, so true means that this call made it. The parent
// folder has to be there.
bool MakeFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::create_directory(PathOf(path), ec) && !ec;
}

bool RemoveEmptyFolder(const std::string& path) {
  std::error_code ec;
  const auto p = PathOf(path);
  // Checked first because remove deletes plain files as well as empty folders.
  if (!std::filesystem::is_empty(p, ec) || ec) return false;
  return std::filesystem::remove(p, ec) && !ec;
}

// Only a hint, so its result is dropped. Where it works, a shorter file grows to `bytes` at once,
// and the part not yet written reads as zeros.
void ReserveSpace(std::FILE* file, std::int64_t bytes) {
#ifdef __linux__
  // The system call itself, not posix_fallocate: where a file system cannot
  // reserve space, that one writes zeros over the whole range instead.
  if (bytes > 0) (void)fallocate(fileno(file), 0, 0, static_cast<off_t>(bytes));
#else
  (void)file;
  (void)bytes;
#endif
}

bool SeekFile(std::FILE* file, std::size_t offset) {
#ifdef _WIN32
  // Plain fseek takes a long, which has 32 bits on Windows and cannot reach past 2 GB.
  return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// Starts writing the range to the disk so that a later sync has less to wait for. It promises
// nothing about durability, and it sees only data that has left the stream's buffer.
void StartWriteback([[maybe_unused]] std::FILE* file, [[maybe_unused]] std::size_t offset,
                    [[maybe_unused]] std::size_t length) {
#if defined(__linux__)
  sync_file_range(fileno(file), static_cast<off_t>(offset), static_cast<off_t>(length),
                  SYNC_FILE_RANGE_WRITE);
#endif
}

bool SyncFile(std::FILE* file) {
  // The sync below covers just what the system has received, so the stream's own buffer has to go
  // out first.
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

// Gives npos for a path without a folder part. Windows accepts both kinds of slash, so the later
// of the two counts.
std::size_t LastSeparator(std::string_view path) {
#ifdef _WIN32
  return path.find_last_of("/\\");
#else
  return path.rfind('/');
#endif
}

bool IsPlainEntryName(std::string_view name) {
#ifdef _WIN32
  // The colon is barred too, as it marks a drive or a named stream of a file on Windows.
  return name.find_first_of("/\\:") == std::string_view::npos;
#else
  return name.find('/') == std::string_view::npos;
#endif
}

void SetBinaryMode([[maybe_unused]] std::FILE* file) {
#ifdef _WIN32
  _setmode(_fileno(file), _O_BINARY);
#endif
}

}  // namespace toolkit::platform
