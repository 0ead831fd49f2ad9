#pragma once
// One run per folder: an exclusive lock that the system lets go of when the
// process ends, however it ends (a crash and SIGKILL included).
//
// On POSIX the lock is flock() on the folder itself, opened read-only: no
// file is made in the user's folder. A folder that cannot be opened for
// reading (mode 0333) is locked through the file "shapekit.lock" in it,
// made without following a link and locked the same way; a run that locks
// the folder itself takes that file's lock too while it is there, so that
// both kinds of run wait for each other. The file is removed by the run
// that lets go of it while still holding it, and a run that then gets the
// lock of a removed file opens the name again.
//
// On Windows a folder cannot be locked, so the lock is LockFileEx on a
// hidden file "shapekit.lock" in the folder; the last run to let go of it
// deletes it (a run that has it open, waiting, keeps it from being deleted
// under it).
//
// A folder that is missing, or that can neither be opened nor take the
// lock file (it takes no new file: nothing of a run can be made there
// either), needs no lock. A file system that takes no locks (some network
// file systems) is used without one. Any other folder that cannot be
// locked is named by unlocked(): the run must not go on.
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

  // The first folder that could not be locked, or empty.
  const std::string& unlocked() const { return unlocked_; }

  struct Held;  // one locked folder (platform-specific)

 private:
  std::vector<std::unique_ptr<Held>> held_;
  std::string unlocked_;
};

// The folder that holds `path`: the text before its last separator, "/"
// for a file in the root, "." for a bare name.
std::string FolderOf(const std::string& path);

}  // namespace toolkit::platform
