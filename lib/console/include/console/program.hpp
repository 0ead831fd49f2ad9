#pragma once
// What every program's main shares: the arguments as UTF-8, the reading of
// the command line (ReadCommandLine), the standard options --help and
// --version, and the turning of a fatal stop into its
// screen text and exit status.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/own_options.hpp"
#include "console/screen.hpp"

namespace toolkit {

// What --help and --version tell about a program (the texts of all of them
// are beside each program's main, in its program_info.cpp).
struct ProgramInfo {
  std::string_view name;     // "unshape"
  std::string_view purpose;  // one line
  // The command line, "unshape <3do file>"; several lines for several forms.
  std::string_view usage;
  std::string_view description;  // what it reads, writes and starts
  std::string_view options;      // help lines of the program's own options, or empty
  std::string_view exit_status;  // help lines, one per status
  std::string_view files;        // help lines, one per file it reads or writes
  std::string_view examples;     // command lines, one a line
  // The help is the text of the man page too (cmake/help_to_man.cmake), and
  // every page has FILES and EXAMPLES: give both.
  // The program reads its options itself (ReadOwnOptions: the viewer's and
  // the OBJ writer's -o <file>): its body gets every word as typed, "--"
  // included, once the command line has been read as below: declare its
  // options in `flags` and `value_options` all the same.
  bool own_options = false;
  // Options of the program that take no value ("--partial"), handed to the
  // body (RunMainWithFlags). List them in `options` too.
  std::span<const std::string_view> flags = {};
  // Options of the program that take the next word as their value ("-d
  // <folder>"), handed to the body (RunMainWithOptions). List them in
  // `options` too.
  std::span<const std::string_view> value_options = {};
  // The title of the program's banner ("Unshape v6.0"), shown by --version
  // too; empty for a program without a banner.
  std::string_view title = {};
  // False for a program that converts nothing: its stops do not end with
  // "Couldn't finish conversion".
  bool conversion = true;
};

// The --help text: usage, purpose, description, options, exit statuses,
// files, examples.
std::string HelpText(const ProgramInfo& info);
// The --version text: "unshape (shapekit) 1.0.0", then the banner's title
// when the program has one ("Unshape v6.0").
std::string VersionText(const ProgramInfo& info);

// The command-line arguments after the program name, as UTF-8.
std::vector<std::string> Arguments(int argc, char** argv);

// Runs body(args) after the options are taken out (ReadCommandLine, with
// the program's flags and value options): --help (-h) and --version print
// their text on standard output, before any banner, and end the run with
// status 0; a mistake (an unknown option, a value option without its value)
// is refused with status 2 in the same words in every program: a line that
// names it, the usage and TryHelpLine, the report of a stop
// (Screen::PrintError). "unshape -- -x" converts a file named -x, and
// "trackfit oval -1.5 1.0" has a negative factor.
//
// A FatalStop thrown by the body is printed (ReportFatalStop) and gives its
// exit status; running out of memory is reported as a stop too, never as a
// crash. The screen is flushed at the end.
int RunMain(const ProgramInfo& info, Screen& screen, std::vector<std::string> args,
            const std::function<int(const std::vector<std::string>&)>& body);

// The same for a program with flags of its own: the body gets the other
// words and the flags given (each once, in the order of info.flags).
int RunMainWithFlags(const ProgramInfo& info, Screen& screen, std::vector<std::string> args,
                     const std::function<int(const std::vector<std::string>& args,
                                             const std::vector<std::string_view>& flags)>& body);

// The same for a program with flags and value options of its own.
int RunMainWithOptions(const ProgramInfo& info, Screen& screen, std::vector<std::string> args,
                       const std::function<int(const std::vector<std::string>& args,
                                               const GivenOptions& given)>& body);

// The same without the standard options: every word goes to the body.
int RunMain(Screen& screen, const std::vector<std::string>& args,
            const std::function<int(const std::vector<std::string>&)>& body);

}  // namespace toolkit
