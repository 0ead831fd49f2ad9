#include "platform/process.hpp"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/cleanup.hpp"

#ifdef _WIN32
#include <windows.h>

#include "platform/utf16.hpp"
#include "platform/windows_quoting.hpp"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <csignal>
#endif

namespace toolkit::platform {
namespace {

#ifdef _WIN32
// Every helper goes into one job that is killed when this process ends and
// the system closes the job's last handle: a helper never outlives its run.
HANDLE HelperJob() {
  static const HANDLE job = [] {
    HANDLE created = CreateJobObjectW(nullptr, nullptr);
    if (created == nullptr) return created;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return created;
  }();
  return job;
}

constexpr char kListSeparator = ';';
constexpr char kDirSeparator = '\\';
constexpr std::string_view kExeSuffix = ".exe";

bool IsRunnable(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(ToUtf16(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// PATH as UTF-8 (getenv would give it in the ANSI code page).
std::string SearchPath() {
  const wchar_t* path = _wgetenv(L"PATH");
  return path == nullptr ? std::string() : ToUtf8(path);
}
#else
constexpr char kListSeparator = ':';
constexpr char kDirSeparator = '/';
constexpr std::string_view kExeSuffix;

bool IsRunnable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string SearchPath() {
  const char* path = std::getenv("PATH");
  return path == nullptr ? std::string() : std::string(path);
}
#endif

// dir/file, with the names kept as UTF-8 text (a filesystem::path built from
// a narrow string would read it in the ANSI code page on Windows).
std::string InFolder(const std::string& dir, const std::string& file) {
  if (dir.empty()) return file;
  const char last = dir.back();
  if (last == '/' || last == kDirSeparator) return dir + file;
  return dir + kDirSeparator + file;
}

}  // namespace

std::string ProgramPath() {
#ifdef _WIN32
  std::wstring buffer(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (n == 0 || n >= buffer.size()) return {};
  buffer.resize(n);
  return ToUtf8(buffer);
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
  return exe.string();
#endif
}

std::string ProgramDirectory() {
  const std::string self = ProgramPath();
  if (self.empty()) return {};
#ifdef _WIN32
  return ToUtf8(std::filesystem::path(ToUtf16(self)).parent_path().wstring());
#else
  return std::filesystem::path(self).parent_path().string();
#endif
}

std::string FindProgram(const std::string& name) {
  const std::string file = name + std::string(kExeSuffix);
  const std::string here = ProgramDirectory();
  if (!here.empty()) {
    const std::string beside = InFolder(here, file);
    if (IsRunnable(beside)) return beside;
  }
  const std::string list = SearchPath();
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(kListSeparator, start);
    if (end == std::string::npos) end = list.size();
    const std::string dir = list.substr(start, end - start);
    if (!dir.empty()) {
      const std::string candidate = InFolder(dir, file);
      if (IsRunnable(candidate)) return candidate;
    }
    start = end + 1;
  }
  return {};
}

StartedProgram StartedProgram::Start(const std::string& name,
                                     const std::vector<std::string>& args) {
  StartedProgram started;
  const std::string program = FindProgram(name);
  if (program.empty()) return started;
  // Whatever this program has written so far comes before the other's output.
  std::fflush(nullptr);
#ifdef _WIN32
  std::wstring line = ToUtf16(WindowsCommandLine(program, args));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The child writes to the same standard output and error, be they a
  // console, a pipe or a file.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  SignalsHeld held;  // the helper is known to the clean-up before it runs
  if (!CreateProcessW(ToUtf16(program).c_str(), line.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED, nullptr, nullptr, &startup, &info)) {
    return started;
  }
  if (HANDLE job = HelperJob()) AssignProcessToJobObject(job, info.hProcess);
  SetRunningHelper(static_cast<long long>(reinterpret_cast<intptr_t>(info.hProcess)));
  ResumeThread(info.hThread);
  CloseHandle(info.hThread);
  started.process_ = reinterpret_cast<intptr_t>(info.hProcess);
#else
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // A pipe that closes on exec: the child writes its errno into it only
  // when exec failed, so "could not be started" is told apart from a
  // program that ran and ended with 127.
  int report[2];
  if (pipe(report) != 0) return started;
  fcntl(report[0], F_SETFD, FD_CLOEXEC);
  fcntl(report[1], F_SETFD, FD_CLOEXEC);
  pid_t pid;
  {
    SignalsHeld held;  // the helper is known to the clean-up before it runs
    const pid_t parent = getpid();
#if defined(__linux__)
    // The child only changes its own signal settings and starts the helper:
    // it can run in this process's memory, which spares copying the page
    // tables of a process that holds megabytes (this thread waits until the
    // helper has started or failed).
    pid = vfork();
#else
    pid = fork();
#endif
    if (pid == 0) {
      // Only async-signal-safe calls between fork and exec.
      close(report[0]);
      PrepareChildAfterFork();
#if defined(__linux__)
      // The helper is ended (SIGTERM, so it removes its own temporary files)
      // when this process dies, however it dies. Should the parent be gone
      // already, before prctl took effect, the helper stops at once. macOS
      // has no such setting: there a helper whose parent was killed with
      // SIGKILL runs to its end (on every other stop the parent ends it).
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(127);
#else
      (void)parent;
#endif
      execv(program.c_str(), argv.data());
      const int error = errno;
      [[maybe_unused]] const auto written = write(report[1], &error, sizeof error);
      _exit(127);
    }
    close(report[1]);
    if (pid > 0) SetRunningHelper(pid);
  }
  if (pid < 0) {
    close(report[0]);
    return started;
  }
  started.process_ = pid;
  started.report_ = report[0];
#endif
  return started;
}

StartedProgram::StartedProgram(StartedProgram&& other) noexcept
    : process_(std::exchange(other.process_, 0)), report_(std::exchange(other.report_, -1)) {}

StartedProgram::~StartedProgram() {
  Wait();
}

std::optional<int> StartedProgram::Wait() {
  const ProgramEnd end = WaitForEnd();
  if (end.way != ProgramEnd::Way::Exited) return std::nullopt;
  return static_cast<int>(end.number);
}

#ifndef _WIN32
namespace {

// Blocks until `pid` has ended, without reaping it.
void WaitUntilEnded(pid_t pid) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0) {
    if (errno != EINTR) break;
  }
}

// The same, but after `patience` `slow` is called on this thread while the
// wait goes on: a side thread waits for the process, this one for the side
// thread, with a time limit.
void WaitUntilEnded(pid_t pid, std::chrono::milliseconds patience,
                    const std::function<void()>& slow) {
  std::mutex mutex;
  std::condition_variable changed;
  bool ended = false;
  std::thread waiter([&] {
    KeepSignalsOffThisThread();
    WaitUntilEnded(pid);
    const std::lock_guard lock(mutex);
    ended = true;
    changed.notify_one();
  });
  {
    std::unique_lock lock(mutex);
    if (!changed.wait_for(lock, patience, [&] { return ended; })) {
      lock.unlock();
      slow();
      lock.lock();
      changed.wait(lock, [&] { return ended; });
    }
  }
  waiter.join();
}

}  // namespace
#endif

ProgramEnd StartedProgram::WaitForEnd(std::chrono::milliseconds patience,
                                      const std::function<void()>& slow) {
  ProgramEnd end;
  if (process_ == 0) return end;
  const bool watched = slow && patience != std::chrono::milliseconds::max();
#ifdef _WIN32
  const auto process = reinterpret_cast<HANDLE>(static_cast<intptr_t>(std::exchange(process_, 0)));
  if (watched) {
    const long long most = static_cast<long long>(INFINITE) - 1;
    const auto limit = static_cast<DWORD>(patience.count() < most ? patience.count() : most);
    if (WaitForSingleObject(process, limit) == WAIT_TIMEOUT) slow();
  }
  WaitForSingleObject(process, INFINITE);
  DWORD status = 0;
  bool known = false;
  {
    SignalsHeld held;
    known = GetExitCodeProcess(process, &status) != 0;
    SetRunningHelper(0);
    CloseHandle(process);
  }
  if (!known) return end;
  // A program that crashed ends with its exception code (0xC0000005 and
  // the like), which is no exit status of its own.
  end.way = status >= 0xC0000000u ? ProgramEnd::Way::Crashed : ProgramEnd::Way::Exited;
  end.number = static_cast<unsigned>(status);
  return end;
#else
  const auto pid = static_cast<pid_t>(std::exchange(process_, 0));
  int error = 0;
  ssize_t got;
  while ((got = read(report_, &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(std::exchange(report_, -1));
  // Waits without reaping first, so that the clean-up never signals a
  // process id that was already given back to the system.
  if (watched && got <= 0) {
    WaitUntilEnded(pid, patience, slow);
  } else {
    WaitUntilEnded(pid);
  }
  int status = 0;
  pid_t reaped;
  {
    SignalsHeld held;
    while ((reaped = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    SetRunningHelper(0);
  }
  if (reaped < 0 || got > 0) return end;
  if (WIFEXITED(status)) {
    end.way = ProgramEnd::Way::Exited;
    end.number = static_cast<unsigned>(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    end.way = ProgramEnd::Way::Signal;
    end.number = static_cast<unsigned>(WTERMSIG(status));
  }
  return end;
#endif
}

std::optional<int> RunProgram(const std::string& name, const std::vector<std::string>& args) {
  return StartedProgram::Start(name, args).Wait();
}

}  // namespace toolkit::platform
