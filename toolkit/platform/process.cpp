/*
 * Finds a program by name and runs it to its end, handing over the arguments without a shell.
 * RunProgram gets the path from FindProgram, which tries the folder given by ProgramDirectory and
 * then the PATH entries in order, taking the first runnable file. On Windows the arguments are
 * joined into one quoted command line; elsewhere they are passed as a vector. Failure travels back
 * as an empty path or an empty optional.
 */
#include "toolkit/platform/process.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif
extern char** environ;
#endif

namespace toolkit::platform {
namespace {

#ifdef _WIN32
constexpr char kListSeparator = ';';
const std::string kExeSuffix = ".exe";

std::wstring Wide(const std::string& s) {
  if (s.empty()) return {};
  // The first call only measures; with an explicit length no terminator is counted.
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string Narrow(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                      nullptr);
  return s;
}

// One argument quoted the way the C runtime's command-line parser splits it
// back (backslashes doubled before a quote).
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  // An empty argument needs its quotes, or it would vanish from the line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // A run of n backslashes before a quote becomes 2n + 1, the last one escaping the quote: \"
    // goes out as \\\". Before other characters the run stays as it is.
    if (c == L'"')
      line.append(backslashes * 2 + 1, L'\\');
    else
      line.append(backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

bool IsRunnable(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
#else
constexpr char kListSeparator = ':';
const std::string kExeSuffix;

bool IsRunnable(const std::string& path) {
  struct stat st;
  // A folder can pass the X_OK test too, hence the check for a regular file.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}
#endif

}  // namespace

std::string ProgramDirectory() {
#ifdef _WIN32
  std::wstring buffer(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  // A result as long as the buffer means a truncated path, which is treated as unknown.
  if (n == 0 || n >= buffer.size()) return {};
  buffer.resize(n);
  return Narrow(std::filesystem::path(buffer).parent_path().wstring());
#else
  std::error_code ec;
#if defined(__APPLE__)
  char buffer[4096];
  uint32_t size = sizeof buffer;
  if (_NSGetExecutablePath(buffer, &size) != 0) return {};
  auto exe = std::filesystem::canonical(buffer, ec);
#else
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
#endif
  if (ec) return {};
  return exe.parent_path().string();
#endif
}

std::string FindProgram(const std::string& name) {
  const std::string file = name + kExeSuffix;
  const std::string here = ProgramDirectory();
  if (!here.empty()) {
    const std::string beside = (std::filesystem::path(here) / file).string();
    if (IsRunnable(beside)) return beside;
  }
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  const std::string list(path);
  std::size_t start = 0;
  // With "/bin:/usr" (9 characters) start goes 0, 5, 10, and 10 ends the loop; empty entries are
  // passed over.
  while (start <= list.size()) {
    std::size_t end = list.find(kListSeparator, start);
    if (end == std::string::npos) end = list.size();
    const std::string dir = list.substr(start, end - start);
    if (!dir.empty()) {
      const std::string candidate = (std::filesystem::path(dir) / file).string();
      if (IsRunnable(candidate)) return candidate;
    }
    start = end + 1;
  }
  return {};
}

std::optional<int> RunProgram(const std::string& name, const std::vector<std::string>& args) {
  const std::string program = FindProgram(name);
  if (program.empty()) return std::nullopt;
#ifdef _WIN32
  std::wstring line;
  AppendQuoted(line, Wide(program));
  for (const auto& arg : args) {
    line += L' ';
    AppendQuoted(line, Wide(arg));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into the command line, so it gets the string's own buffer.
  if (!CreateProcessW(Wide(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &info)) {
    return std::nullopt;
  }
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(info.hProcess, &status);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return static_cast<int>(status);
#else
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // What this program has buffered comes out before anything the child writes.
  std::fflush(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs; only then is it repeated.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  // A child ended by a signal has no exit status to return.
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
#endif
}

}  // namespace toolkit::platform
