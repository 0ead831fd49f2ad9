/*
 * Takes a program from its command line to its exit status. RunMainWithOptions answers help,
 * version and a mistaken command line itself, and passes the remaining runs to RunBody, which
 * calls the body and turns a stop into screen text and a status. RunMain and RunMainWithFlags with
 * a ProgramInfo only adapt a simpler body to it, while the RunMain without one goes straight to
 * RunBody and reads no options. The help and version texts are put together from the same
 * ProgramInfo.
 */
#include "console/program.hpp"
#include "console/stop_report.hpp"

#include <new>

#include "console/run_start.hpp"
#include "platform/cleanup.hpp"
#include "platform/command_line.hpp"
#include "stop/fatal.hpp"

#ifndef SHAPEKIT_VERSION
#define SHAPEKIT_VERSION "unknown"
#endif

namespace toolkit {
namespace {

// Appends the lines of `text`, each after `first` (the first line) or
// `rest` (the others).
void AppendLines(std::string& out, std::string_view text, std::string_view first,
                 std::string_view rest) {
  // Empty text adds nothing, and a last line with or without its line end comes out the same:
  // "a\nb" and "a\nb\n" both give two ended lines.
  bool at_first = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    out.append(at_first ? first : rest).append(line).push_back('\n');
    at_first = false;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// A command line that is refused before the program starts: what is wrong,
// the usage and where to read more.
std::string OptionErrorText(const ProgramInfo& info, std::string_view mistake) {
  std::string text(info.name);
  text.append(": ").append(mistake).push_back('\n');
  // The seven blanks are as wide as "Usage: ", so further usage lines stand under the first.
  AppendLines(text, info.usage, "Usage: ", "       ");
  text.append(TryHelpLine(info.name));
  return text;
}

int RunBody(Screen& screen, const std::vector<std::string>& args, const StopContext& context,
            const std::function<int(const std::vector<std::string>&)>& body) {
  platform::InstallCleanupHandlers();
  // Stays 1 when memory runs out; a FatalStop brings its own status, and a body that returns sets
  // its own.
  int status = 1;
  try {
    status = body(args);
  } catch (const FatalStop& stop) {
    ReportFatalStop(screen, stop, context);
    status = stop.ExitStatus();
  } catch (const std::bad_alloc&) {
    // Wherever it happened: ERROR at the cursor.
    screen.CloseStep();
    ReportFatalStop(screen, FatalStop(FatalStop::Kind::Conversion, "Not enough memory"), context);
  }
  // After the body and any report, so that notices kept back on a terminal stand below them. In a
  // log they were printed at once and none are left here.
  PrintNotices(screen);
  screen.Flush();
  return status;
}

}  // namespace

std::string HelpText(const ProgramInfo& info) {
  std::string text;
  AppendLines(text, info.usage, "Usage: ", "       ");
  text.append("       ").append(info.name).append(" --help | --version\n");
  text.append(info.purpose).append("\n\n");
  AppendLines(text, info.description, "", "");
  text.append("\nOptions:\n");
  AppendLines(text, info.options, "", "");
  text.append("  --help       show this help and stop\n");
  text.append("  --version    show the version and stop\n");
  text.append("  --           end of the options: every word after it is an argument, even\n");
  text.append("               one that starts with \"-\" (a file named -x, say)\n");
  text.append("\nExit status:\n");
  AppendLines(text, info.exit_status, "", "");
  // Files and examples lose their heading too when there are none; the options and exit status
  // headings are always printed.
  if (!info.files.empty()) {
    text.append("\nFiles:\n");
    AppendLines(text, info.files, "", "");
  }
  if (!info.examples.empty()) {
    text.append("\nExamples:\n");
    AppendLines(text, info.examples, "  ", "  ");
  }
  return text;
}

std::string VersionText(const ProgramInfo& info) {
  std::string text = std::string(info.name) + " (shapekit) " + SHAPEKIT_VERSION + "\n";
  if (!info.title.empty()) text.append(info.title).push_back('\n');
  return text;
}

std::vector<std::string> Arguments(int argc, char** argv) {
  return platform::CommandLineArguments(argc, argv);
}

int RunMain(const ProgramInfo& info, Screen& screen, std::vector<std::string> args,
            const std::function<int(const std::vector<std::string>&)>& body) {
  // The options found are dropped here: unless the program has own_options set, its body sees the
  // plain names alone.
  return RunMainWithOptions(info, screen, std::move(args),
                            [&](const auto& words, const auto&) { return body(words); });
}

int RunMainWithFlags(const ProgramInfo& info, Screen& screen, std::vector<std::string> args,
                     const std::function<int(const std::vector<std::string>& args,
                                             const std::vector<std::string_view>& flags)>& body) {
  return RunMainWithOptions(
      info, screen, std::move(args),
      [&](const auto& words, const GivenOptions& given) { return body(words, given.flags); });
}

int RunMainWithOptions(const ProgramInfo& info, Screen& screen, std::vector<std::string> args,
                       const std::function<int(const std::vector<std::string>& args,
                                               const GivenOptions& given)>& body) {
  // `args` is read, not moved from, because a program with own_options still needs every word
  // afterwards.
  CommandLine line =
      ReadCommandLine(args, {.flags = info.flags, .value_options = info.value_options});
  // Tested before the mistake, so "--bad --help" prints the help and returns 0.
  if (line.ask != CommandLine::Ask::Run) {
    screen.Print(line.ask == CommandLine::Ask::Help ? HelpText(info) : VersionText(info));
    screen.Flush();
    return 0;
  }
  if (!line.mistake.empty()) {
    screen.PrintError(OptionErrorText(info, line.mistake));
    screen.Flush();
    // Returned without calling the body or installing the clean-up handlers.
    return 2;
  }
  // A program that reads its options itself gets every word as typed.
  if (!info.own_options) args = std::move(line.names);
  const StopContext context{info.name, info.conversion};
  // Only the names were moved out of `line`; `given` is still whole, and `line` lives until
  // RunBody returns, so the reference held by the lambda stays good.
  return RunBody(screen, args, context, [&](const auto& words) { return body(words, line.given); });
}

int RunMain(Screen& screen, const std::vector<std::string>& args,
            const std::function<int(const std::vector<std::string>&)>& body) {
  // The empty context has no program name, so no line points to the help, and `conversion` keeps
  // its default of true.
  return RunBody(screen, args, {}, body);
}

}  // namespace toolkit
