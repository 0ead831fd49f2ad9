#include "support/tmux_screen.hpp"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include "support/run.hpp"

namespace testing_support {
namespace {

// The environment of every tmux command: UTF-8 for the banner's box-drawing
// characters, and no trace of a tmux the tests themselves may run in.
// The pane's title once the program has ended, followed by its exit status.
constexpr std::string_view kDoneTitle = "shapekit-exit ";

// What the pane shows before the program starts.
constexpr std::string_view kEarlierText = "earlier-text-on-the-terminal";

const std::vector<std::string> kEnvironment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TMUX",
                                               "TMUX_PANE"};

// One tmux server, killed with everything in it when the run is over.
class TmuxServer {
 public:
  explicit TmuxServer(const TempDir& scratch) : scratch_(scratch) {
    static std::atomic<int> counter{0};
    socket_ = "shapekit-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    // No status line: the pane gets all 25 rows.
    scratch_.Write("tmux.conf", std::string("set -g status off\n"));
  }
  ~TmuxServer() { Tmux({"kill-server"}); }
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  RunResult Tmux(const std::vector<std::string>& command) const {
    std::vector<std::string> argv{"tmux", "-u",   "-f", (scratch_ / "tmux.conf").string(),
                                  "-L",   socket_};
    argv.insert(argv.end(), command.begin(), command.end());
    return RunCommand(argv, scratch_.path(), kEnvironment);
  }

 private:
  const TempDir& scratch_;
  std::string socket_;
};

std::string Trimmed(const std::string& capture) {
  std::vector<std::string> rows;
  std::istringstream in(capture);
  std::string row;
  while (std::getline(in, row)) {
    while (!row.empty() && row.back() == ' ')
      row.pop_back();
    rows.push_back(row);
  }
  while (!rows.empty() && rows.back().empty())
    rows.pop_back();
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i)
    text += rows[i] + (i + 1 < rows.size() ? "\n" : "");
  return text;
}

}  // namespace

bool HasTmux() {
  try {
    return RunCommand({"tmux", "-V"}, std::filesystem::current_path()).status == 0;
  } catch (const std::exception&) {
    return false;
  }
}

TerminalRun RunInTerminal(const std::filesystem::path& dir, const std::string& program,
                          const std::vector<std::string>& args) {
  TempDir scratch;
  TmuxServer server(scratch);
  // The pane runs a small shell that prints a line of earlier text, as a
  // terminal in use has (a program that clears the screen leaves no trace of
  // it), starts the program (its arguments passed as they are) and then sets
  // the pane's title to its exit status:
  // tmux reads the pane's output in order, so once the title has changed,
  // everything the program wrote is on the screen. The shell then waits, so
  // the pane stays as the program left it until the server is killed.
  // A program under a runner (wine) writes to a console of the runner's own,
  // which starts blank and redraws only the cells it changes: text written
  // to the terminal before it is not part of its screen, so there is none.
  const std::string earlier = ForeignPrograms() ? "" : "echo " + std::string(kEarlierText) + "; ";
  const std::string script = earlier + "\"$@\"; printf '\\033]2;" + std::string(kDoneTitle) +
                             "%d\\033\\\\' $?; exec sleep 3600";
  std::vector<std::string> command{"new-session", "-d", "-x", "80", "-y", "25", "-c", dir.string()};
  command.insert(command.end(), {"sh", "-c", script, "sh"});
  for (auto& word : ProgramCommand(program))
    command.push_back(word);
  command.insert(command.end(), args.begin(), args.end());
  TerminalRun run;
  if (server.Tmux(command).status != 0) return run;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const std::string title = server.Tmux({"display-message", "-p", "#{pane_title}"}).output;
    if (title.starts_with(kDoneTitle)) {
      run.status = std::stoi(title.substr(kDoneTitle.size()));
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  run.screen = Trimmed(server.Tmux({"capture-pane", "-p"}).output);
  return run;
}

}  // namespace testing_support
