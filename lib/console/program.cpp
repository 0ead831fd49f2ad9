#include "console/program.hpp"
#include "console/stop_report.hpp"

#include <new>
#include <optional>

#include "console/run_start.hpp"
#include "platform/cleanup.hpp"
#include "platform/command_line.hpp"
#include "stop/fatal.hpp"

#ifndef SHAPEKIT_VERSION
#define SHAPEKIT_VERSION "unknown"
#endif

namespace toolkit {
namespace {

constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";

// Appends the lines of `text`, each after `first` (the first line) or
// `rest` (the others).
void AppendLines(std::string& out, std::string_view text, std::string_view first,
                 std::string_view rest) {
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

bool IsLongOption(std::string_view word) {
  return word.size() > 2 && word.substr(0, 2) == kEndOfOptions;
}

// What the standard options ask for: nothing (run the body), the help, the
// version, or the refusal of an unknown option.
struct Request {
  enum class Kind { Run, Help, Version, Unknown, MissingValue } kind = Kind::Run;
  std::string word;    // the unknown option, or the one without its value
  GivenOptions given;  // the program's own options given
};

// The entry of `options` that `word` is, or null.
const std::string_view* OptionOf(std::span<const std::string_view> options, std::string_view word) {
  for (const auto& option : options) {
    if (option == word) return &option;
  }
  return nullptr;
}

// Looks at the words before the first "--" and, for a program without
// options of its own, takes that "--" and the program's flags out.
Request TakeStandardOptions(const ProgramInfo& info, std::vector<std::string>& args) {
  Request request;
  std::vector<bool> given(info.flags.size(), false);
  std::vector<std::optional<std::string>> values(info.value_options.size());
  for (auto it = args.begin(); it != args.end();) {
    if (*it == kEndOfOptions) {
      if (!info.own_options) args.erase(it);
      break;
    }
    if (const auto* flag = info.own_options ? nullptr : OptionOf(info.flags, *it)) {
      given[static_cast<std::size_t>(flag - info.flags.data())] = true;
      it = args.erase(it);
      continue;
    }
    if (const auto* option = info.own_options ? nullptr : OptionOf(info.value_options, *it)) {
      if (it + 1 == args.end() || *(it + 1) == kEndOfOptions || (it + 1)->empty()) {
        if (request.kind == Request::Kind::Run) {
          request.kind = Request::Kind::MissingValue;
          request.word = *it;
        }
        ++it;
        continue;
      }
      values[static_cast<std::size_t>(option - info.value_options.data())] = std::move(*(it + 1));
      it = args.erase(it, it + 2);
      continue;
    }
    if (*it == kHelp || *it == kVersion) {
      request.kind = *it == kHelp ? Request::Kind::Help : Request::Kind::Version;
      return request;
    }
    if (!info.own_options && IsLongOption(*it) && request.kind == Request::Kind::Run) {
      // Remembered, not answered yet: a --help further on still wins.
      request.kind = Request::Kind::Unknown;
      request.word = *it;
    }
    ++it;
  }
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (given[i]) request.given.flags.push_back(info.flags[i]);
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i]) request.given.values.emplace_back(info.value_options[i], std::move(*values[i]));
  }
  return request;
}

// A command line that is refused before the program starts: what is wrong,
// the usage and where to read more.
std::string OptionErrorText(const ProgramInfo& info, std::string_view mistake) {
  std::string text(info.name);
  text.append(": ").append(mistake).push_back('\n');
  AppendLines(text, info.usage, "Usage: ", "       ");
  text.append(TryHelpLine(info.name));
  return text;
}

int RunBody(Screen& screen, const std::vector<std::string>& args, const StopContext& context,
            const std::function<int(const std::vector<std::string>&)>& body) {
  platform::InstallCleanupHandlers();
  int status = 1;
  try {
    status = body(args);
  } catch (const FatalStop& stop) {
    ReportFatalStop(screen, stop, context);
    status = stop.ExitStatus();
  } catch (const std::bad_alloc&) {
    // Wherever it happened: ERROR at the cursor.
    screen.CloseStep();
    ReportFatalStop(screen, FatalStop(FatalStop::Kind::QuickEnd, "Not enough memory"), context);
  }
  PrintNotices(screen);
  screen.Flush();
  return status;
}

}  // namespace

bool GivenOptions::Has(std::string_view flag) const {
  for (const auto given : flags) {
    if (given == flag) return true;
  }
  return false;
}

std::string GivenOptions::Value(std::string_view option, std::string otherwise) const {
  for (const auto& [name, value] : values) {
    if (name == option) return value;
  }
  return otherwise;
}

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
  if (!info.own_options) {
    text.append("  --           end of the options: every word after it is an argument, even\n");
    text.append("               one that starts with \"--\" (a file named --help, say)\n");
  }
  text.append("\nExit status:\n");
  AppendLines(text, info.exit_status, "", "");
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
  const Request request = TakeStandardOptions(info, args);
  switch (request.kind) {
    case Request::Kind::Help:
      screen.Print(HelpText(info));
      screen.Flush();
      return 0;
    case Request::Kind::Version:
      screen.Print(VersionText(info));
      screen.Flush();
      return 0;
    case Request::Kind::Unknown:
      screen.PrintError(OptionErrorText(info, "unknown option " + request.word));
      screen.Flush();
      return 2;
    case Request::Kind::MissingValue:
      screen.PrintError(OptionErrorText(info, "option " + request.word + " needs a value"));
      screen.Flush();
      return 2;
    case Request::Kind::Run:
      break;
  }
  const StopContext context{info.name, info.conversion};
  return RunBody(screen, args, context,
                 [&](const auto& words) { return body(words, request.given); });
}

int RunMain(Screen& screen, const std::vector<std::string>& args,
            const std::function<int(const std::vector<std::string>&)>& body) {
  return RunBody(screen, args, {}, body);
}

}  // namespace toolkit
