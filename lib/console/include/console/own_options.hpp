#pragma once
// The command line of a program that reads its options itself (the viewer
// and the OBJ writer): names, -h/--help, --version, the program's flags and
// "-o <file>".
//
// A word is a name when it does not start with '-', when it is "-"
// (standard input), or when it comes after "--". -h, --help and --version
// end the reading at once. A flag may be given once, -o once and with a
// value that is not empty (whatever it starts with); anything else that
// starts with '-' is refused with SyntaxError(usage).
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
  bool Has(std::string_view flag) const;
};

OwnOptions ReadOwnOptions(const std::vector<std::string>& args,
                          std::span<const std::string_view> flags, std::string_view usage);

}  // namespace toolkit
