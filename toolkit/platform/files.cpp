/*
 * Gives writers the steps for replacing a file whole: create a new file beside the target, sync
 * it, rename it over the target, or remove it on failure. CreateExclusiveBeside registers the name
 * it makes as a temporary, and RenameReplacing and Remove take a name off the register once it no
 * longer exists. Names come in as UTF-8 and are widened on Windows.
 */
#include "toolkit/platform/files.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "toolkit/platform/cleanup.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include "toolkit/platform/utf16.hpp"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace toolkit::platform {
namespace {

std::filesystem::path PathOf(const std::string& s) {
#ifdef _WIN32
  return std::filesystem::path(ToUtf16(s));
#else
  return std::filesystem::path(s);
#endif
}

}  // namespace

std::FILE* OpenFile(const std::string& path, const char* mode) {
#ifdef _WIN32
  const std::string m(mode);
  return _wfopen(ToUtf16(path).c_str(), std::wstring(m.begin(), m.end()).c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

std::optional<NewFile> CreateExclusiveBeside(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const auto stamp =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
#ifdef _WIN32
  const unsigned long long pid = GetCurrentProcessId();
#else
  const unsigned long long pid = static_cast<unsigned long long>(getpid());
#endif
  // An interrupted run removes the file it made: it is registered in the
  // same step as it is created.
  SignalsHeld held;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The process number separates programs running at the same time; the counter separates calls
    // of one program within the same clock tick.
    std::string name =
        target + ".tmp" + std::to_string(pid) + "-" + std::to_string((stamp + counter++) % 1000000);
#ifdef _WIN32
    int fd = -1;
    if (_wsopen_s(&fd, ToUtf16(name).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                  _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    std::FILE* f = _fdopen(fd, "wb");
#else
    const int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
      // Only a name already taken leads to another try, up to 100 in all; any other error ends the
      // search.
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    std::FILE* f = fdopen(fd, "wb");
#endif
    // Registered before the null check, so that Remove below also takes the name off again.
    RegisterTemporary(name);
    if (f == nullptr) {
      Remove(name);
      return std::nullopt;
    }
    return NewFile{f, std::move(name)};
  }
  return std::nullopt;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
#ifdef _WIN32
  const bool renamed = MoveFileExW(ToUtf16(from).c_str(), ToUtf16(to).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  const bool renamed = std::rename(from.c_str(), to.c_str()) == 0;
#endif
  if (renamed) UnregisterTemporary(from);
  return renamed;
}

bool Remove(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(PathOf(path), ec);
  // A file that was not there to begin with counts as gone: remove reports no error for it.
  const bool gone = !ec && !Exists(path);
  if (gone) UnregisterTemporary(path);
  return gone;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(PathOf(path), ec);
}

bool SyncFile(std::FILE* file) {
  // The C library's buffer has to reach the system first; fsync covers only what the system
  // already holds.
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

}  // namespace toolkit::platform
