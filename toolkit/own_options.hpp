#pragma once
// The command line of a program that reads its options itself (the viewer
// and the OBJ writer): names, -h/--help, --version, the program's flags and
// "-o <file>", and "-d <folder>" for a program that takes it.
//
// A word is a name when it does not start with '-', when it is "-"
// (standard input), or when it comes after "--". -h, --help and --version
// end the reading at once. A flag may be given once, -o once and with a
// value that is not empty (whatever it starts with); -d as unshape and
// reshape take it: with a value that is not empty, the last one when given
// twice. Anything else that starts with '-' is refused with
// SyntaxError(usage).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

struct OwnOptions {
  enum class Ask { Run, Help, Version };
  Ask ask = Ask::Run;
  std::vector<std::string> names;
  std::vector<std::string_view> flags;  // those given, in the order given
  std::optional<std::string> output;    // -o
  std::optional<std::string> folder;    // -d
  bool Has(std::string_view flag) const;
};

enum class TakesFolder { No, Yes };
OwnOptions ReadOwnOptions(const std::vector<std::string>& args,
                          std::span<const std::string_view> flags, std::string_view usage,
                          TakesFolder takes_folder = TakesFolder::No);

}  // namespace toolkit
