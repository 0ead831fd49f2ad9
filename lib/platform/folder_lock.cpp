#include "platform/folder_lock.hpp"

#include <algorithm>
#include <cerrno>
#include <tuple>

#include "platform/files.hpp"

#ifdef _WIN32
#include <windows.h>

#include "platform/utf16.hpp"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace toolkit::platform {

#ifdef _WIN32

struct FolderLocks::Held {
  std::string folder;  // as the caller named it
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring path;
  std::tuple<DWORD, DWORD, DWORD> identity;  // volume, file index
  ~Held() {
    if (file == INVALID_HANDLE_VALUE) return;
    OVERLAPPED at{};
    UnlockFileEx(file, 0, 1, 0, &at);
    CloseHandle(file);
    // Fails, as it should, while another run has the file open: the file is
    // opened without FILE_SHARE_DELETE.
    DeleteFileW(path.c_str());
  }
};

namespace {

// The lock of `folder`, open; nothing when there is none to take (see
// FolderLocks), with `failed` set when there is one that cannot be taken.
std::unique_ptr<FolderLocks::Held> OpenLock(const std::string& folder, bool& failed) {
  auto held = std::make_unique<FolderLocks::Held>();
  held->path = ToUtf16(folder + "\\" + kLockFileName);
  // A lock file that the last run is deleting this very moment cannot be
  // opened for a short while.
  DWORD error = 0;
  for (int attempt = 0; attempt < 200; ++attempt) {
    held->file = CreateFileW(held->path.c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (held->file != INVALID_HANDLE_VALUE) break;
    error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    Sleep(10);
  }
  if (held->file == INVALID_HANDLE_VALUE) {
    // A missing folder needs no lock, nor one that takes no new file while
    // no lock file is there; anything else cannot be locked.
    const DWORD there = GetFileAttributesW(held->path.c_str());
    const bool missing = error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ||
                         error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY;
    failed = !missing && !(error == ERROR_ACCESS_DENIED && there == INVALID_FILE_ATTRIBUTES) &&
             error != ERROR_WRITE_PROTECT;
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(held->file, &info)) {
    failed = true;
    return nullptr;
  }
  held->identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return held;
}

// True when locked (or the file system takes no locks); false when the
// lock cannot be taken.
bool Lock(FolderLocks::Held& held, bool& told, const std::function<void()>& before_waiting) {
  OVERLAPPED at{};
  if (LockFileEx(held.file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    return true;
  }
  if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) return true;
  if (!told && before_waiting) before_waiting();
  told = true;
  OVERLAPPED wait_at{};
  return LockFileEx(held.file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &wait_at) != 0;
}

}  // namespace

#else

struct FolderLocks::Held {
  std::string folder;                 // as the caller named it
  int folder_fd = -1;                 // the folder itself, when it can be opened
  int file_fd = -1;                   // its lock file, when one is locked
  std::string file_path;              // the lock file's name
  std::tuple<dev_t, ino_t> identity;  // the folder's
  ~Held() {
    // Removed while its lock is held: a run that waits for it finds the
    // name gone once it has the lock, and opens it again.
    if (file_fd >= 0) {
      unlink(file_path.c_str());
      close(file_fd);
    }
    if (folder_fd >= 0) close(folder_fd);  // lets go of the lock
  }
};

namespace {

// flock, waiting when another process has it (`before_waiting` once);
// false when the file system takes no locks.
bool LockDescriptor(int fd, bool& told, const std::function<void()>& before_waiting) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK && errno != EINTR) return false;
  if (!told && before_waiting) before_waiting();
  told = true;
  for (;;) {
    if (flock(fd, LOCK_EX) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// What became of a lock file: locked; not there; there but a link, a
// folder or anything else that is not a regular file; on a file system
// without locks; or not to be opened (another user's, say).
enum class LockFile { Locked, Missing, NotAFile, NoLocks, Failed };

// Opens and locks the lock file (made when `create`), never through a
// link, until the name still leads to the file locked.
LockFile LockTheFile(FolderLocks::Held& held, bool create, bool& told,
                     const std::function<void()>& before_waiting) {
  for (;;) {
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = open(held.file_path.c_str(), create ? flags | O_CREAT : flags, 0666);
    if (fd < 0) {
      if (errno == ELOOP) return LockFile::NotAFile;
      if (errno != ENOENT) return LockFile::Failed;
      return create ? LockFile::Failed : LockFile::Missing;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      return LockFile::NotAFile;
    }
    if (!LockDescriptor(fd, told, before_waiting)) {
      close(fd);
      return LockFile::NoLocks;
    }
    struct stat now;
    if (lstat(held.file_path.c_str(), &now) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino) {
      held.file_fd = fd;
      return LockFile::Locked;
    }
    close(fd);  // removed by the run that let go of it
  }
}

// The lock of `folder`, open; nothing when there is none to take (see
// FolderLocks), with `failed` set when there is one that cannot be taken.
std::unique_ptr<FolderLocks::Held> OpenLock(const std::string& folder, bool& failed) {
  auto held = std::make_unique<FolderLocks::Held>();
  held->file_path = PathInFolder(folder, kLockFileName);
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  held->identity = {st.st_dev, st.st_ino};
  held->folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (held->folder_fd >= 0) return held;
  // Locked through its lock file, unless the folder takes no new file and
  // none is there: then nothing of a run can be made there either.
  const int error = access(folder.c_str(), W_OK) == 0 ? 0 : errno;
  struct stat there;
  if ((error == EACCES || error == EROFS || error == EPERM) &&
      lstat(held->file_path.c_str(), &there) != 0) {
    return nullptr;
  }
  failed = false;
  return held;
}

// True when locked (or the file system takes no locks); false when the
// lock cannot be taken.
bool Lock(FolderLocks::Held& held, bool& told, const std::function<void()>& before_waiting) {
  if (held.folder_fd < 0) {
    const LockFile got = LockTheFile(held, true, told, before_waiting);
    return got == LockFile::Locked || got == LockFile::NoLocks;
  }
  if (!LockDescriptor(held.folder_fd, told, before_waiting)) return true;
  // A run that cannot open the folder may hold its lock file meanwhile;
  // one that is not a regular file is no run's lock (such a run stops).
  const LockFile got = LockTheFile(held, false, told, before_waiting);
  return got != LockFile::Failed;
}

}  // namespace

#endif

FolderLocks::FolderLocks(const std::vector<std::string>& folders,
                         const std::function<void()>& before_waiting) {
  for (const auto& folder : folders) {
    bool failed = false;
    auto held = OpenLock(folder, failed);
    if (failed && unlocked_.empty()) unlocked_ = folder;
    if (!held) continue;
    held->folder = folder;
    const bool known = std::any_of(held_.begin(), held_.end(),
                                   [&](const auto& h) { return h->identity == held->identity; });
    if (!known) held_.push_back(std::move(held));
  }
  std::sort(held_.begin(), held_.end(),
            [](const auto& a, const auto& b) { return a->identity < b->identity; });
  bool told = false;
  for (std::size_t i = 0; i < held_.size(); ++i) {
    if (!Lock(*held_[i], told, before_waiting) && unlocked_.empty()) unlocked_ = held_[i]->folder;
  }
}

FolderLocks::~FolderLocks() = default;
FolderLocks::FolderLocks(FolderLocks&&) noexcept = default;

std::string FolderOf(const std::string& path) {
  const std::size_t last = LastSeparator(path);
  if (last == std::string::npos) return ".";
  if (last == 0) return path.substr(0, 1);
  return path.substr(0, last);
}

}  // namespace toolkit::platform
