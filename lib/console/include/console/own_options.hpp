#pragma once
// The one grammar of every program's command line.
//
// A word that starts with '-' is an option, except "-" (standard input) and
// a negative number ("-1", "-0.5", "-.5": trackfit's factors), up to the
// first "--", which ends the options: every word after it is an argument,
// so "unshape -- -x" reads a file named -x. The standard options are
// --help (or -h) and --version; a program adds flags, which take no value
// ("--partial"), and value options, which take the next word ("-d
// <folder>"). A value option may also carry its value in the same word: a
// long one after "=" ("--unified=3"), a short one right after its letter
// ("-U3", "-dcar"), as getopt and git read them. Any other option, a flag
// given a value ("--stat=1"), and a value option without its value (none,
// an empty word or "--" after it, nothing after the "="), is a mistake of
// the command line; a --help or --version further on is still answered.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace toolkit {

// The options that a program takes besides the standard ones.
struct OptionSet {
  std::span<const std::string_view> flags = {};
  std::span<const std::string_view> value_options = {};
};

// The program's own options given.
struct GivenOptions {
  std::vector<std::string_view> flags;  // each once, in the order of OptionSet::flags
  // The value of each value option given (the last one when given twice),
  // in the order of OptionSet::value_options.
  std::vector<std::pair<std::string_view, std::string>> values;
  bool Has(std::string_view flag) const;
  // The value given to `option`, or `otherwise`.
  std::string Value(std::string_view option, std::string otherwise) const;
};

struct CommandLine {
  enum class Ask { Run, Help, Version };
  Ask ask = Ask::Run;
  std::vector<std::string> names;  // the arguments, in the order given
  GivenOptions given;
  // The first mistake, as the refusal names it ("unknown option -x",
  // "option -d needs a value", "option --stat takes no value"); empty when there is none. It does
  // not count when a --help or --version is met: the reading ends there.
  std::string mistake;
};

// True when `word`, before a "--", is an option rather than an argument.
bool IsOption(std::string_view word);

CommandLine ReadCommandLine(const std::vector<std::string>& args, OptionSet options);

// The command line of a program that reads its options itself (the viewer
// and the OBJ writer): the names, the flags given, "-o <file>" and, where the
// program takes it, "-d <folder>". A mistake
// is refused with StopWithUsage(mistake, then usage); the programs' main has
// refused it before (RunMain), in the words every program uses.
struct OwnOptions {
  using Ask = CommandLine::Ask;
  Ask ask = Ask::Run;
  std::vector<std::string> names;
  std::vector<std::string_view> flags;  // those given
  std::optional<std::string> output;    // -o
  std::optional<std::string> folder;    // -d
  bool Has(std::string_view flag) const;
};

// The value option that every program reading its own options takes.
inline constexpr std::string_view kOutputOption[] = {"-o"};

OwnOptions ReadOwnOptions(const std::vector<std::string>& args, OptionSet options,
                          std::string_view usage);

}  // namespace toolkit
