/*
 * Makes backups and pushes files and folder entries to the disk. A backup is a hard link where the
 * file system allows one and a synced copy otherwise; either way a file that already has the
 * backup's name stays untouched. The helpers tell a taken name from a failure, but MakeBackup
 * returns false for both.
 */
#include "platform/durable.hpp"

#include <cerrno>
#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "platform/utf16.hpp"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace toolkit::platform {
namespace {

#ifdef _WIN32
enum class Made { Yes, Taken, No };

Made LinkOrCopy(const std::string& from, const std::string& to) {
  const std::wstring wfrom = ToUtf16(from), wto = ToUtf16(to);
  if (CreateHardLinkW(wto.c_str(), wfrom.c_str(), nullptr)) return Made::Yes;
  if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS) {
    return Made::Taken;
  }
  if (!CopyFileW(wfrom.c_str(), wto.c_str(), TRUE)) {
    return GetLastError() == ERROR_FILE_EXISTS ? Made::Taken : Made::No;
  }
  if (!SyncPath(to)) {
    DeleteFileW(wto.c_str());
    return Made::No;
  }
  return Made::Yes;
}
#else
enum class Made { Yes, Taken, No };

// A copy for file systems without hard links, written whole and synced.
Made Copy(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Made::No;
  // O_EXCL refuses a name that exists, so past this point the file is this function's own and may
  // be unlinked on failure.
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int error = errno;
    close(in);
    return error == EEXIST ? Made::Taken : Made::No;
  }
  std::vector<char> block(1 << 16);
  bool ok = true;
  for (;;) {
    const ssize_t n = read(in, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; done < n && ok;) {
      const ssize_t w = write(out, block.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      // A write may take part of the block: if 40000 of 65536 bytes go out, the next round writes
      // the other 25536.
      ok = w > 0;
      done += w > 0 ? w : 0;
    }
    if (!ok) break;
  }
  // Both calls stand before "&& ok" so that they run even after a failed copy, and a write error
  // that shows up only here still counts.
  ok = fsync(out) == 0 && ok;
  ok = close(out) == 0 && ok;
  close(in);
  if (!ok) unlink(to.c_str());
  return ok ? Made::Yes : Made::No;
}

Made LinkOrCopy(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) == 0) return Made::Yes;
  if (errno == EEXIST) return Made::Taken;
  return Copy(from, to);
}
#endif

}  // namespace

bool SyncPath(const std::string& path) {
#ifdef _WIN32
  // FlushFileBuffers needs write access, hence GENERIC_WRITE although nothing is written.
  HANDLE file = CreateFileW(ToUtf16(path).c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = FlushFileBuffers(file) != 0;
  CloseHandle(file);
  return ok;
#else
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
#endif
}

// A new or renamed entry lasts through a power loss only once its folder is synced; a failure is
// not reported.
void SyncFolder([[maybe_unused]] const std::string& folder) {
#ifndef _WIN32
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
#endif
}

bool MakeBackup(const std::string& path, const std::string& backup) {
  return LinkOrCopy(path, backup) == Made::Yes;
}

}  // namespace toolkit::platform
