#pragma once
// One run per folder: an exclusive lock that the system lets go of when the
// process ends, however it ends (a crash and SIGKILL included).
//
// On POSIX the lock is flock() on the folder itself, opened read-only: no
// file is made in the user's folder. On Windows a folder cannot be locked,
// so the lock is LockFileEx on a hidden file "shapekit.lock" in the folder;
// the last run to let go of it deletes it (a run that has it open, waiting,
// keeps it from being deleted under it).
//
// A folder that cannot be opened or does not take locks (some network file
// systems) is used without a lock, as before.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace toolkit::platform {

// The name of the lock file in each locked folder on Windows.
inline constexpr const char* kLockFileName = "shapekit.lock";

class FolderLocks {
 public:
  // Locks every folder of `folders`, each once (two names of one folder
  // are one folder) and in a fixed order (by the folder's identity on its
  // disk), so that two runs that lock the same two folders never wait for
  // each other in a circle. When a folder is locked by another process,
  // `before_waiting` is called once and the run then waits for it.
  FolderLocks(const std::vector<std::string>& folders, const std::function<void()>& before_waiting);
  ~FolderLocks();
  FolderLocks(FolderLocks&&) noexcept;
  FolderLocks& operator=(FolderLocks&&) = delete;
  FolderLocks(const FolderLocks&) = delete;

  struct Held;  // one locked folder (platform-specific)

 private:
  std::vector<std::unique_ptr<Held>> held_;
};

// The folder that holds `path`: the text before its last separator, "/"
// for a file in the root, "." for a bare name.
std::string FolderOf(const std::string& path);

}  // namespace toolkit::platform
