// timed_run: runs one program and prints its wall-clock time and its peak
// memory, for bench/compare.sh.
//
//   timed_run [-i stdin-file] [-o stdout-file] -- program [arguments...]
//
// Prints "<seconds> <peak resident KiB> <exit status>". Standard output of
// the program goes to the file (default: discarded), standard error stays.
// The time runs from just before the program is started to just after it
// has ended, so the figure is the whole process, as a user sees it. This is
// a measuring tool for POSIX systems only; it is not installed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  std::string in = "/dev/null", out = "/dev/null";
  int i = 1;
  for (; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    }
    if (i + 1 < argc && std::strcmp(argv[i], "-i") == 0) {
      in = argv[++i];
    } else if (i + 1 < argc && std::strcmp(argv[i], "-o") == 0) {
      out = argv[++i];
    } else {
      break;
    }
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: timed_run [-i file] [-o file] -- program [arguments...]\n");
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[i], &actions, nullptr, argv + i, environ) != 0) {
    std::fprintf(stderr, "timed_run: cannot start %s\n", argv[i]);
    return 2;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) < 0) return 2;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  posix_spawn_file_actions_destroy(&actions);

#ifdef __APPLE__
  const long peak_kib = usage.ru_maxrss / 1024;  // bytes there, KiB on Linux
#else
  const long peak_kib = usage.ru_maxrss;
#endif
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%.6f %ld %d\n", elapsed.count(), peak_kib, code);
  return 0;
}
