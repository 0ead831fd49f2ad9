#include "platform/cleanup.hpp"

#include <atomic>
#include <cstring>
#include <deque>

#ifdef _WIN32
#include <windows.h>

#include "platform/utf16.hpp"
#else
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace toolkit::platform {
namespace {

// A run has a handful of temporary files at a time (three staged files, a
// journal, a probe); a name that finds no free slot is simply not removed.
constexpr int kSlots = 64;
std::atomic<char*> registered[kSlots];
std::atomic<long long> running_helper{0};

// The helper gets this long to clean up after itself before it is killed.
constexpr int kHelperGraceMs = 2000;

// The line an interrupted run prints, and the screen's open line. Every
// line once made is kept to the end, so that the handler never reads one
// that is freed.
std::atomic<const char*> interrupted_line{nullptr};
std::atomic<int> open_line_fd{-1};
std::deque<std::string>& InterruptedLines() {
  static auto* lines = new std::deque<std::string>;
  return *lines;
}

char* CopyOf(const std::string& path) {
  char* copy = new char[path.size() + 1];
  std::memcpy(copy, path.c_str(), path.size() + 1);
  return copy;
}

#ifdef _WIN32

// The console handler runs on a thread of its own while the program goes on:
// the registry and the held steps share one lock with it.
CRITICAL_SECTION guard;
INIT_ONCE guard_once = INIT_ONCE_STATIC_INIT;

BOOL CALLBACK InitGuard(PINIT_ONCE, PVOID, PVOID*) {
  InitializeCriticalSection(&guard);
  return TRUE;
}

void Lock() {
  InitOnceExecuteOnce(&guard_once, InitGuard, nullptr, nullptr);
  EnterCriticalSection(&guard);
}
void Unlock() {
  LeaveCriticalSection(&guard);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  // Ctrl-C and Ctrl-Break are interrupts (SIGINT, 2); closing the window,
  // logging off and shutting down hang the program up (SIGHUP, 1).
  const int sig = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 2 : 1;
  Lock();  // waits while a held step finishes; never released
  const auto helper = reinterpret_cast<HANDLE>(static_cast<intptr_t>(running_helper.load()));
  if (helper != nullptr) {
    if (WaitForSingleObject(helper, kHelperGraceMs) != WAIT_OBJECT_0) {
      TerminateProcess(helper, 128 + sig);
      WaitForSingleObject(helper, INFINITE);
    }
  }
  for (auto& slot : registered) {
    if (const char* path = slot.load()) DeleteFileW(ToUtf16(path).c_str());
  }
  if (const char* line = interrupted_line.load()) {
    DWORD written = 0;
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (open_line_fd.load() >= 0)
      WriteFile(open_line_fd.load() == 2 ? err : out, "\n", 1, &written, nullptr);
    WriteFile(err, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
  }
  ExitProcess(static_cast<UINT>(128 + sig));
  return TRUE;
}

#else

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
bool installed[3] = {false, false, false};
// Each thread's own: a side thread that starts a thread of its own holds
// the signals too (SideTask), at the same time as the run's thread may, and
// its hold must neither end the run's nor hand it the run's mask.
thread_local int held_depth = 0;
thread_local sigset_t mask_before_hold;

sigset_t CleanupSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kSignals)
    sigaddset(&set, sig);
  return set;
}

void Sleep10Ms() {
  timespec pause{0, 10 * 1000 * 1000};
  nanosleep(&pause, nullptr);
}

// Asks the helper to stop (it removes its own temporary files on SIGTERM),
// waits for it a while, then kills it: it writes nothing after this returns.
void EndHelper() {
  const auto pid = static_cast<pid_t>(running_helper.load());
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  for (int waited = 0; waited < kHelperGraceMs; waited += 10) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return;
    Sleep10Ms();
  }
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// What every handler does before the process ends: the helper ended, the
// run's temporary files removed.
void CleanUp() {
  EndHelper();
  for (auto& slot : registered) {
    if (const char* path = slot.load()) unlink(path);
  }
}

extern "C" void OnSignal(int sig) {
  CleanUp();
  if (const char* line = interrupted_line.load()) {
    const int fd = open_line_fd.load();
    if (fd >= 0) [[maybe_unused]]
      const auto ended = write(fd, "\n", 1);
    [[maybe_unused]] const auto written = write(2, line, std::strlen(line));
  }
  _exit(128 + sig);
}

// The watched mappings: begin, end and the message, stored ahead for the
// handler.
struct Watched {
  std::atomic<const char*> begin{nullptr};
  std::atomic<const char*> end{nullptr};
  std::atomic<char*> message{nullptr};
};
constexpr int kWatchedSlots = 8;
Watched watched[kWatchedSlots];

// SIGBUS in a watched mapping: its file was cut short. Any other SIGBUS is
// left to the default action, which the fault meets again on return.
extern "C" void OnBusError(int, siginfo_t* info, void*) {
  const auto* at = static_cast<const char*>(info->si_addr);
  for (auto& w : watched) {
    const char* begin = w.begin.load();
    if (begin == nullptr || at < begin || at >= w.end.load()) continue;
    CleanUp();
    if (const char* message = w.message.load()) {
      [[maybe_unused]] const auto written = write(2, message, std::strlen(message));
    }
    _exit(1);
  }
  signal(SIGBUS, SIG_DFL);
}

void Lock() {}
void Unlock() {}

#endif

}  // namespace

void InstallCleanupHandlers() {
#ifdef _WIN32
  static const bool done = SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
  (void)done;
#else
  static bool done = false;
  if (done) return;
  done = true;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_mask = CleanupSignals();  // one clean-up at a time
  for (int i = 0; i < 3; ++i) {
    struct sigaction before {};
    if (sigaction(kSignals[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    installed[i] = sigaction(kSignals[i], &action, nullptr) == 0;
  }
#endif
}

void RegisterTemporary(const std::string& path) {
  char* copy = CopyOf(path);
  Lock();
  for (auto& slot : registered) {
    char* expected = nullptr;
    if (slot.compare_exchange_strong(expected, copy)) {
      copy = nullptr;
      break;
    }
  }
  Unlock();
  delete[] copy;
}

void UnregisterTemporary(const std::string& path) {
  char* found = nullptr;
  Lock();
  for (auto& slot : registered) {
    char* current = slot.load();
    if (current != nullptr && path == current) {
      found = slot.exchange(nullptr);
      break;
    }
  }
  Unlock();
  delete[] found;
}

void WatchMapping(const void* begin, std::size_t size, const std::string& message) {
#ifdef _WIN32
  (void)begin;
  (void)size;
  (void)message;
#else
  static const bool installed_bus = [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    action.sa_mask = CleanupSignals();
    return sigaction(SIGBUS, &action, nullptr) == 0;
  }();
  (void)installed_bus;
  const auto* first = static_cast<const char*>(begin);
  for (auto& w : watched) {
    const char* expected = nullptr;
    if (!w.begin.compare_exchange_strong(expected, first)) continue;
    w.end.store(first + size);
    w.message.store(CopyOf("\n" + message + "\n"));
    return;
  }
#endif
}

void UnwatchMapping(const void* begin) {
#ifdef _WIN32
  (void)begin;
#else
  for (auto& w : watched) {
    if (w.begin.load() != begin) continue;
    char* message = w.message.exchange(nullptr);
    w.end.store(nullptr);
    w.begin.store(nullptr);
    delete[] message;
    return;
  }
#endif
}

void SayWhenInterrupted(const std::string& what) {
  // Made and stored with the signals held: the handler sees the old line or
  // the new one, whole.
  SignalsHeld hold;
  Lock();
  auto& lines = InterruptedLines();
  lines.push_back("Interrupted: " + what + "\n");
  interrupted_line.store(lines.back().c_str());
  Unlock();
}

void SetOpenLine(int fd) {
  open_line_fd.store(fd);
}

void SetRunningHelper(long long helper) {
  running_helper.store(helper);
}

void KeepSignalsOffThisThread() {
#ifndef _WIN32
  // The console handler has a thread of its own on Windows: nothing to do.
  const sigset_t set = CleanupSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
#endif
}

SignalsHeld::SignalsHeld() {
#ifdef _WIN32
  Lock();
#else
  if (held_depth++ == 0) {
    const sigset_t set = CleanupSignals();
    sigprocmask(SIG_BLOCK, &set, &mask_before_hold);
  }
#endif
}

SignalsHeld::~SignalsHeld() {
#ifdef _WIN32
  Unlock();
#else
  if (--held_depth == 0) sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
#endif
}

#ifndef _WIN32
void PrepareChildAfterFork() {
  for (int i = 0; i < 3; ++i) {
    if (installed[i]) signal(kSignals[i], SIG_DFL);
  }
  sigset_t mask = mask_before_hold;
  if (held_depth == 0) sigprocmask(SIG_SETMASK, nullptr, &mask);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
}
#endif

}  // namespace toolkit::platform
