/*
 * Sorts the words of a command line into flags, values and plain names, and keeps the first
 * mistake as text instead of stopping at it. ReadCommandLine makes one pass over the words and
 * matches them against the caller's tables, and the place of a match in its table picks the slot
 * to fill. Its callers look at the help or version request first and at the mistake second.
 * ReadOwnOptions does so for a program that wants folder and output as plain fields.
 */
#include "console/own_options.hpp"

#include <algorithm>

#include "stop/fatal.hpp"

namespace toolkit {
namespace {

constexpr std::string_view kEndOfOptions = "--";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The entry of `options` that `word` is, or null.
const std::string_view* OptionOf(std::span<const std::string_view> options, std::string_view word) {
  const auto it = std::find(options.begin(), options.end(), word);
  return it == options.end() ? nullptr : &*it;
}

// An option word that carries its value ("--unified=3", "-U3"): the option
// it names and the value. `value_option` is null for "--flag=...", a
// mistake.
struct JoinedValue {
  // Views the word itself for a long option and the table for a short one, so it must not outlive
  // either.
  std::string_view name;
  const std::string_view* value_option;
  std::string_view value;
};

std::optional<JoinedValue> JoinedValueOf(const OptionSet& options, std::string_view word) {
  if (word.starts_with("--")) {
    const std::size_t equals = word.find('=');
    // Split at the first "=": "--name=a=b" gives the value "a=b".
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view name = word.substr(0, equals);
    const std::string_view value = word.substr(equals + 1);
    if (const auto* option = OptionOf(options.value_options, name))
      return JoinedValue{name, option, value};
    if (OptionOf(options.flags, name)) return JoinedValue{name, nullptr, value};
    return std::nullopt;
  }
  // Only two-character options take a joined value without "=", so "-U3" gives "3" and "-U=3"
  // gives "=3".
  for (const std::string_view& option : options.value_options) {
    if (option.size() == 2 && word.size() > 2 && word.starts_with(option))
      return JoinedValue{option, &option, word.substr(2)};
  }
  return std::nullopt;
}

}  // namespace

bool GivenOptions::Has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::string GivenOptions::Value(std::string_view option, std::string otherwise) const {
  for (const auto& [name, value] : values) {
    if (name == option) return value;
  }
  return otherwise;
}

bool IsOption(std::string_view word) {
  if (word.size() < 2 || word[0] != '-') return false;
  // "-5" and "-.5" are numbers and so plain names; "-.x" is an option. A lone "-" was already
  // turned down by the length test.
  const bool negative_number =
      IsDigit(word[1]) || (word[1] == '.' && word.size() > 2 && IsDigit(word[2]));
  return !negative_number;
}

CommandLine ReadCommandLine(const std::vector<std::string>& args, OptionSet options) {
  CommandLine line;
  std::vector<bool> flags(options.flags.size(), false);
  std::vector<std::optional<std::string>> values(options.value_options.size());
  // A later mistake never replaces the first, so the user reads about the leftmost one.
  const auto refuse = [&](std::string mistake) {
    if (line.mistake.empty()) line.mistake = std::move(mistake);
  };
  // The pointer must point into value_options, since its distance from the start is the slot's
  // index. An option given twice keeps its last value.
  const auto take = [&](const std::string_view* option, std::string value) {
    values[static_cast<std::size_t>(option - options.value_options.data())] = std::move(value);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == kEndOfOptions) {
      line.names.insert(line.names.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        args.end());
      break;
    }
    if (!IsOption(word)) {
      line.names.push_back(word);
    } else if (word == "--help" || word == "-h" || word == "--version") {
      // Reading ends here, so mistakes further right are never noticed; one further left stays in
      // `mistake` beside the request.
      line.ask = word == "--version" ? CommandLine::Ask::Version : CommandLine::Ask::Help;
      break;
    } else if (const auto* flag = OptionOf(options.flags, word)) {
      flags[static_cast<std::size_t>(flag - options.flags.data())] = true;
    } else if (const auto* option = OptionOf(options.value_options, word)) {
      // The next word may start with a dash: "-o -" takes "-", and "-o --help" takes "--help" as
      // the value. Only a missing word, an empty one or "--" is refused.
      if (i + 1 == args.size() || args[i + 1].empty() || args[i + 1] == kEndOfOptions) {
        refuse("option " + word + " needs a value");
      } else {
        take(option, args[++i]);
      }
    } else if (const auto joined = JoinedValueOf(options, word)) {
      const std::string name(joined->name);
      if (joined->value_option == nullptr) {
        refuse("option " + name + " takes no value");
      } else if (joined->value.empty()) {
        refuse("option " + name + " needs a value");
      } else {
        take(joined->value_option, std::string(joined->value));
      }
    } else {
      refuse("unknown option " + word);
    }
  }
  // Results come out in table order, not as typed, and a flag given twice is listed once.
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (flags[i]) line.given.flags.push_back(options.flags[i]);
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i]) line.given.values.emplace_back(options.value_options[i], std::move(*values[i]));
  }
  return line;
}

bool OwnOptions::Has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

OwnOptions ReadOwnOptions(const std::vector<std::string>& args, OptionSet option_set,
                          std::string_view usage) {
  CommandLine line = ReadCommandLine(args, option_set);
  if (line.ask == CommandLine::Ask::Run && !line.mistake.empty())
    StopWithUsage(line.mistake + "\n" + std::string(usage));
  OwnOptions options;
  options.ask = line.ask;
  options.names = std::move(line.names);
  options.flags = std::move(line.given.flags);
  // Whatever is not "-d" lands in output; with several such options the last one in the table
  // wins.
  for (auto& [name, value] : line.given.values) {
    (name == "-d" ? options.folder : options.output) = std::move(value);
  }
  return options;
}

}  // namespace toolkit
