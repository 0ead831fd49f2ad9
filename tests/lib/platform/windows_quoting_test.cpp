// The command line a Windows program is started with: every argument must
// come back unchanged from the C runtime's split, whatever it holds.
#include <gtest/gtest.h>

#include <random>

#include "platform/windows_quoting.hpp"

namespace {

using toolkit::platform::AppendWindowsArgument;
using toolkit::platform::WindowsCommandLine;

// The C runtime's split of the arguments after the program name: blanks and
// tabs separate outside quotes; 2n backslashes before a quote give n and the
// quote opens or closes; 2n + 1 give n and a literal quote; other
// backslashes are literal.
std::vector<std::string> Split(std::string_view line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
      ++i;
    if (i == line.size()) return args;
    std::string arg;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      std::size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        arg.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          arg += '"';
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        arg.append(backslashes, '\\');
        if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) arg += line[i++];
      }
    }
    args.push_back(arg);
  }
}

TEST(WindowsQuoting, ArgumentsAsTheRuntimeReadsThem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"oval.txt", "oval.txt"},
      {"", "\"\""},
      {"my track.txt", "\"my track.txt\""},
      {"a\tb", "\"a\tb\""},
      {"a\"b", "\"a\\\"b\""},
      {"C:\\tracks\\oval.txt", "C:\\tracks\\oval.txt"},  // no quotes: backslashes stay single
      {"C:\\my tracks\\", "\"C:\\my tracks\\\\\""},      // doubled before the closing quote
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"caf\xC3\xA9 1.5", "\"caf\xC3\xA9 1.5\""},
      {"&|<>^%", "&|<>^%"},  // no shell reads the line: nothing to escape
  };
  for (const auto& [arg, quoted] : cases) {
    std::string line;
    AppendWindowsArgument(line, arg);
    EXPECT_EQ(line, quoted) << arg;
    EXPECT_EQ(Split(line), std::vector<std::string>{arg}) << line;
  }
}

TEST(WindowsQuoting, RandomArgumentsComeBackUnchanged) {
  std::mt19937 random(8);
  const std::string alphabet = "ab \t\"\\\\\\.";
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> args(1 + random() % 4);
    for (auto& arg : args) {
      const std::size_t length = random() % 8;
      for (std::size_t i = 0; i < length; ++i)
        arg += alphabet[random() % alphabet.size()];
    }
    const std::string line = WindowsCommandLine("C:\\bin\\linescale.exe", args);
    const std::string program = "\"C:\\bin\\linescale.exe\" ";
    ASSERT_TRUE(line.starts_with(program)) << line;
    EXPECT_EQ(Split(std::string_view(line).substr(program.size())), args) << line;
  }
}

}  // namespace
