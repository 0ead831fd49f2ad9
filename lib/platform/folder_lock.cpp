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

std::unique_ptr<FolderLocks::Held> OpenLock(const std::string& folder) {
  auto held = std::make_unique<FolderLocks::Held>();
  held->path = ToUtf16(folder + "\\" + kLockFileName);
  // A lock file that the last run is deleting this very moment cannot be
  // opened for a short while.
  for (int attempt = 0; attempt < 200; ++attempt) {
    held->file = CreateFileW(held->path.c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (held->file != INVALID_HANDLE_VALUE) break;
    const DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return nullptr;
    Sleep(10);
  }
  if (held->file == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(held->file, &info)) return nullptr;
  held->identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return held;
}

// True when locked; false when the file does not take locks.
bool Lock(FolderLocks::Held& held, bool& told, const std::function<void()>& before_waiting) {
  OVERLAPPED at{};
  if (LockFileEx(held.file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    return true;
  }
  if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) return false;
  if (!told && before_waiting) before_waiting();
  told = true;
  OVERLAPPED wait_at{};
  return LockFileEx(held.file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &wait_at) != 0;
}

}  // namespace

#else

struct FolderLocks::Held {
  int fd = -1;
  std::tuple<dev_t, ino_t> identity;
  ~Held() {
    if (fd >= 0) close(fd);  // lets go of the lock
  }
};

namespace {

std::unique_ptr<FolderLocks::Held> OpenLock(const std::string& folder) {
  auto held = std::make_unique<FolderLocks::Held>();
  held->fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (held->fd < 0) return nullptr;
  struct stat st;
  if (fstat(held->fd, &st) != 0) return nullptr;
  held->identity = {st.st_dev, st.st_ino};
  return held;
}

bool Lock(FolderLocks::Held& held, bool& told, const std::function<void()>& before_waiting) {
  if (flock(held.fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK && errno != EINTR) return false;
  if (!told && before_waiting) before_waiting();
  told = true;
  for (;;) {
    if (flock(held.fd, LOCK_EX) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

#endif

FolderLocks::FolderLocks(const std::vector<std::string>& folders,
                         const std::function<void()>& before_waiting) {
  for (const auto& folder : folders) {
    auto held = OpenLock(folder);
    if (!held) continue;
    const bool known = std::any_of(held_.begin(), held_.end(),
                                   [&](const auto& h) { return h->identity == held->identity; });
    if (!known) held_.push_back(std::move(held));
  }
  std::sort(held_.begin(), held_.end(),
            [](const auto& a, const auto& b) { return a->identity < b->identity; });
  bool told = false;
  for (auto& held : held_)
    Lock(*held, told, before_waiting);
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
