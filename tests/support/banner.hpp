#pragma once
// The banner every converter prints first, as a log shows it: the four lines
// of the logo with the title at column 22 of the second, then the rule.
#include <string>
#include <string_view>

namespace testing_support {

inline std::string BannerText(std::string_view title) {
  return " ════╗  ╔═══╗  ╔═══╗\n"
         "  ═══╣  ║   ║  ║   ║ ** " +
         std::string(title) +
         " ** \n"
         "     ║  ║   ║  ║   ║\n"
         " ════╝  ╚═══╝  ╚═══╝ 3DO objects as plain text, and back again \n" +
         std::string(78, '-') + "\n";
}

}  // namespace testing_support
