/*
 * Starts a program in a child process under chosen faults and gathers its output, exit status and
 * ending signal, with helpers that prepare folders and compare them around such a run.
 * RunWithFaults builds the path, arguments, environment and size limit first, then forks; the
 * child applies them and calls execve. The parent alternates between draining one pipe and asking
 * whether the child has ended, sending the kill between those steps when it is due. ImageOf and
 * LeftoverTemporaries then inspect what a run left in its folder.
 */
#include "support/fault_run.hpp"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace testing_support {

int SoakRuns(int ci) {
  const char* soak = std::getenv("SHAPEKIT_SOAK_RUNS");
  // atoi gives 0 for text that is no number, so "abc", "0" and negative values all fall back to
  // `ci`.
  return soak != nullptr && std::atoi(soak) > 0 ? std::atoi(soak) : ci;
}
namespace {

constexpr uid_t kNobody = 65534;

// No `path` keeps the inherited PATH, an empty one drops it, and any other replaces it. Only a
// match at position 0 counts, so an entry such as MYPATH=x is kept.
std::vector<std::string> ChildEnvironment(const std::optional<std::string>& path) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    if (path && entry.rfind("PATH=", 0) == 0) continue;
    env.push_back(entry);
  }
  if (path && !path->empty()) env.push_back("PATH=" + *path);
  return env;
}

// The result points into `strings`, which must stay alive and unchanged until execve has used it.
// The closing null marks the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings)
    p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// Without privileges the programs must lie where every user may run them,
// and the build folder may be inside a home folder that others cannot
// enter: the program is copied, with the helpers it starts beside it, into
// a temporary folder open to all.
std::string RunnableByAll(const std::string& program) {
  // Both statics last until the test process ends, so each source folder is copied once and later
  // runs reuse its copies. The folders are named 0, 1, ... by the map's size.
  static TempDir bin;
  static std::map<std::string, std::string> copies;
  const std::filesystem::path from(program);
  const auto key = from.parent_path().string();
  if (!copies.count(key)) {
    const auto to = bin / std::to_string(copies.size());
    std::filesystem::create_directory(to);
    for (const char* name :
         {"unshape", "reshape", "trackfit", "slotfill", "linescale", "shapeview", "shapeobj"}) {
      if (std::filesystem::exists(from.parent_path() / name)) {
        std::filesystem::copy_file(from.parent_path() / name, to / name);
      }
    }
    const auto open = std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec;
    // Both levels need the execute bit for others, or the unprivileged child could not pass
    // through them to the program.
    std::filesystem::permissions(bin.path(), open);
    std::filesystem::permissions(to, open);
    copies[key] = to.string();
  }
  return (std::filesystem::path(copies[key]) / from.filename()).string();
}

}  // namespace

bool RunningAsRoot() {
  return geteuid() == 0;
}

void OpenToAll(const std::filesystem::path& dir) {
  std::filesystem::permissions(dir, std::filesystem::perms::all);
}

void CopyWithUnlimitedSlotfill(const std::filesystem::path& bin,
                               const std::vector<std::string>& programs) {
  for (const auto& program : programs)
    std::filesystem::copy_file(ProgramPath(program), bin / program);
  // exec replaces the shell, so slotfill keeps the process ID and its exit status goes straight to
  // whoever started the script.
  std::ofstream(bin / "slotfill") << "#!/bin/sh\nulimit -f unlimited\nexec '"
                                  << ProgramPath("slotfill") << "'\n";
  std::filesystem::permissions(bin / "slotfill", std::filesystem::perms::owner_all);
}

FaultRunResult RunWithFaults(const std::filesystem::path& dir, const std::string& program,
                             const std::vector<std::string>& args, const FaultOptions& options) {
  // Without root there is nothing to drop: permission bits already bind the child.
  const bool drop = options.unprivileged && RunningAsRoot();
  std::string path = program.find('/') == std::string::npos ? ProgramPath(program) : program;
  if (drop) path = RunnableByAll(path);
  std::vector<std::string> argv_strings{path};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  auto env_strings = ChildEnvironment(options.path);
  auto argv = Pointers(argv_strings);
  auto envp = Pointers(env_strings);
  const std::string where = dir.string();

  // The soft limit only; the hard one stays as it is (a limit the tests run
  // under themselves is kept too).
  rlimit size_limit{};
  getrlimit(RLIMIT_FSIZE, &size_limit);
  // A soft limit above the hard one would make setrlimit fail, so the request is capped: under a
  // hard limit of 1000, asking for 400 gives 400 and asking for 5000 gives 1000.
  if (options.file_size_limit && *options.file_size_limit < size_limit.rlim_max) {
    size_limit.rlim_cur = *options.file_size_limit;
  } else if (options.file_size_limit) {
    size_limit.rlim_cur = size_limit.rlim_max;
  }

  int pipefd[2];
  if (pipe(pipefd) != 0) throw std::runtime_error("pipe");
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    const int null = open("/dev/null", O_RDONLY);
    // With /dev/null as input, a program that reads gets end of file instead of waiting.
    dup2(null, 0);
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    close(pipefd[1]);
    setpgid(0, 0);  // a kill ends the program and every program it started
    // A failed step before the program starts shows as status 127. _exit leaves the parent's
    // copied stream buffers unflushed and its exit handlers unrun.
    if (chdir(where.c_str()) != 0) _exit(127);
    if (options.file_size_limit) {
      // An ignored signal stays ignored across execve, so the started program inherits this.
      signal(SIGXFSZ, SIG_IGN);
      if (setrlimit(RLIMIT_FSIZE, &size_limit) != 0) _exit(127);
    }
    // The groups go first: after setuid the child no longer has the right to change them.
    if (drop && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(127);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  setpgid(pid, pid);  // also here, so that a kill right away reaches the group
  // While the parent held a write end, read could never report end of file and the loop below
  // would not finish.
  close(pipefd[1]);
  fcntl(pipefd[0], F_SETFL, O_NONBLOCK);

  FaultRunResult result;
  int status = 0;
  bool exited = false;
  bool open_pipe = true;
  std::chrono::steady_clock::time_point killed_at;
  // Both conditions are needed: output may still lie in the pipe after the child ends, and a
  // program may close its output before it ends.
  while (!exited || open_pipe) {
    if (open_pipe) {
      pollfd p{pipefd[0], POLLIN, 0};
      // With a kill pending, poll must not wait, or the chosen moment could be missed by up to 5
      // ms.
      poll(&p, 1, options.kill_when || options.kill_after ? 0 : 5);
      char buf[65536];
      for (;;) {
        const ssize_t n = read(pipefd[0], buf, sizeof buf);
        if (n > 0) {
          result.output.append(buf, static_cast<std::size_t>(n));
          continue;
        }
        // Zero means that every writer has closed the pipe; -1 mostly means that it is empty for
        // now, and the next round tries again.
        if (n == 0) open_pipe = false;
        break;
      }
    }
    if (!exited) {
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        exited = true;
        result.elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
      } else if (!result.killed) {
        const auto now = std::chrono::steady_clock::now();
        if ((options.kill_after && now - start >= *options.kill_after) ||
            (options.kill_when && options.kill_when())) {
          // A negative ID addresses the whole process group. The child has not been reaped here,
          // so its ID cannot yet belong to another process.
          if (options.kill_group) kill(-pid, options.kill_signal);
          kill(pid, options.kill_signal);
          result.killed = true;
          killed_at = now;
        }
      }
      if (!exited && (options.kill_when || options.kill_after)) usleep(50);
    }
    // The pipe closes when the killed programs are all gone; a child that
    // left the group is not waited for long.
    if (exited && result.killed &&
        std::chrono::steady_clock::now() - killed_at > std::chrono::seconds(5)) {
      break;
    }
    // Without a kill there is no time limit: the loop goes on until every helper that holds the
    // pipe has closed it.
    if (exited && open_pipe && !result.killed) usleep(50);
  }
  close(pipefd[0]);
  // An exit with 3 gives status 3 and end_signal 0; an end by SIGKILL gives -1 and 9.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (WIFSIGNALED(status)) result.end_signal = WTERMSIG(status);
  return result;
}

FolderImage ImageOf(const std::filesystem::path& dir) {
  FolderImage image;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    image.emplace_back(entry.path().filename().string(), ss.str());
  }
  // Directory order is unspecified; sorting lets two images of the same files compare equal.
  std::sort(image.begin(), image.end());
  return image;
}

std::vector<std::string> LeftoverTemporaries(const std::filesystem::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // Every ".tmp" in the name is tried: in "a.tmp.tmp7" the first is followed by a dot, the
    // second by a digit. The break lists a name once.
    for (auto at = name.find(".tmp"); at != std::string::npos; at = name.find(".tmp", at + 1)) {
      if (at + 4 < name.size() && std::isdigit(static_cast<unsigned char>(name[at + 4]))) {
        found.push_back(name);
        break;
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace testing_support
