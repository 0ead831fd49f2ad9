/*
 * Starts programs as child processes and collects their output through pipes. RunIn and RunSplitIn
 * first turn a program name into a command, with the runner in front if one is set, while
 * RunCommand takes its arguments as given. Both ways meet in Spawn, which sets up the child's
 * streams, environment and folder. The caller then closes its own write ends, reads until end of
 * file and only then waits for the exit status.
 */
#include "support/run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace testing_support {

namespace {

// An unset variable and an empty one both give "", so callers treat them alike.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::string ProgramPath(const std::string& name) {
  std::string path = name;
  // A name with a slash is kept as a path; a bare one is looked for in the programs' folder.
  if (name.find('/') == std::string::npos) {
    const std::string other = Variable("SHAPEKIT_TEST_BIN_DIR");
    path = (other.empty() ? std::string(SHAPEKIT_BIN_DIR) : other) + "/" + name;
  }
  if (!std::filesystem::exists(path) && std::filesystem::exists(path + ".exe")) path += ".exe";
  return path;
}

std::vector<std::string> ProgramCommand(const std::string& name) {
  std::vector<std::string> command;
  if (ForeignPrograms()) command.push_back(Variable("SHAPEKIT_TEST_RUNNER"));
  command.push_back(ProgramPath(name));
  return command;
}

bool ForeignPrograms() {
  return !Variable("SHAPEKIT_TEST_RUNNER").empty();
}

std::string FindOnPath(std::initializer_list<const char*> names) {
  const std::string dirs = Variable("PATH");
  std::size_t start = 0;
  // The bound is inclusive and a missing colon counts as the end, so the last folder is handled
  // like the others: for "/a:/b" start is 0, then 3, then 6, which ends the loop. Folders are the
  // outer loop, so an earlier folder wins over an earlier name. Empty entries are skipped.
  while (start <= dirs.size()) {
    const auto end = std::min(dirs.find(':', start), dirs.size());
    for (const char* name : names) {
      const std::string candidate = dirs.substr(start, end - start) + "/" + name;
      if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

namespace {

// The process's environment with the changes of RunCommand applied.
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> vars;
  for (char** e = environ; *e != nullptr; ++e)
    vars.emplace_back(*e);
  for (const auto& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    // The comparison includes the "=", so removing "TMUX" leaves "TMUX_PANE=..." alone. Old
    // entries go before the new one is added, which keeps a name from appearing twice.
    std::erase_if(
        vars, [&](const std::string& v) { return v.compare(0, name.size() + 1, name + "=") == 0; });
    if (change.find('=') != std::string::npos) vars.push_back(change);
  }
  return vars;
}

}  // namespace

RunResult RunIn(const std::filesystem::path& dir, const std::string& program,
                const std::vector<std::string>& args) {
  std::vector<std::string> argv = ProgramCommand(program);
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult result = RunCommand(argv, dir);
  if (ForeignPrograms()) std::erase(result.output, '\r');
  return result;
}

namespace {

// Starts argv in `dir` with standard input empty, standard output on
// out_fd and standard error on err_fd (the same pipe or two), and returns
// its pid.
pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& dir,
            const std::vector<std::string>& env, int out_fd, int err_fd,
            const std::vector<int>& close_fds) {
  // These pointers refer to the strings in args, and envp to those in vars; both must stay
  // unchanged until the spawn call returns.
  std::vector<char*> argv;
  for (const auto& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> vars = ChangedEnvironment(env);
  std::vector<char*> envp;
  for (auto& v : vars)
    envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // File actions run in the order they are added, so the pipe ends are duplicated onto 1 and 2
  // before the originals are closed.
  posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  for (const int fd : close_fds)
    posix_spawn_file_actions_addclose(&actions, fd);
  // The child inherits the working folder, so the whole process moves to dir for the spawn and
  // back afterwards.
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  std::filesystem::current_path(old);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  return pid;
}

}  // namespace

SplitRunResult RunSplitIn(const std::filesystem::path& dir, const std::string& program,
                          const std::vector<std::string>& args,
                          const std::vector<std::string>& env) {
  std::vector<std::string> argv = ProgramCommand(program);
  argv.insert(argv.end(), args.begin(), args.end());
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  const pid_t pid = Spawn(argv, dir, env, out[1], err[1], {out[0], out[1], err[0], err[1]});
  // End of file arrives only when no write end is left open, so the parent must drop its copies
  // before reading.
  close(out[1]);
  close(err[1]);
  SplitRunResult result;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_count = 2;
  // Both pipes are drained together: reading one to its end first could block the child once the
  // other is full.
  while (open_count > 0) {
    if (poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A hang-up also sets revents, without POLLIN; the read then returns 0 and closes this side.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[65536];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll ignores an entry with a negative descriptor, so the finished pipe is not reported
        // again.
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and gives -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (ForeignPrograms()) {
    std::erase(result.out, '\r');
    std::erase(result.err, '\r');
  }
  return result;
}

RunResult RunCommand(const std::vector<std::string>& args, const std::filesystem::path& dir,
                     const std::vector<std::string>& env) {
  int pipefd[2];
  if (pipe(pipefd) != 0) throw std::runtime_error("pipe");
  pid_t pid = -1;
  try {
    // One pipe serves both streams, so their output is kept in the order it was written.
    pid = Spawn(args, dir, env, pipefd[1], pipefd[1], {pipefd[0], pipefd[1]});
  } catch (...) {
    close(pipefd[0]);
    close(pipefd[1]);
    throw;
  }
  close(pipefd[1]);
  RunResult result;
  char buf[65536];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0)
    result.output.append(buf, static_cast<std::size_t>(n));
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace testing_support
