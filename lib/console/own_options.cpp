#include "console/own_options.hpp"

#include <algorithm>

#include "stop/fatal.hpp"

namespace toolkit {

bool OwnOptions::Has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

OwnOptions ReadOwnOptions(const std::vector<std::string>& args,
                          std::span<const std::string_view> flags, std::string_view usage) {
  OwnOptions options;
  bool names_only = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto flag = std::find(flags.begin(), flags.end(), arg);
    if (names_only || arg.empty() || arg[0] != '-' || arg == "-") {
      options.names.push_back(arg);
    } else if (arg == "--") {
      names_only = true;
    } else if (arg == "--help" || arg == "-h") {
      options.ask = OwnOptions::Ask::Help;
      return options;
    } else if (arg == "--version") {
      options.ask = OwnOptions::Ask::Version;
      return options;
    } else if (flag != flags.end() && !options.Has(*flag)) {
      options.flags.push_back(*flag);
    } else if (arg == "-o" && i + 1 < args.size() && !options.output) {
      options.output = args[++i];
      if (options.output->empty()) SyntaxError(std::string(usage));
    } else {
      SyntaxError(std::string(usage));
    }
  }
  return options;
}

}  // namespace toolkit
