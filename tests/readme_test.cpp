// The README as a user reads it: its screens are the programs' screens,
// and the commands of its "Many objects" section run as they stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run.hpp"
#include "support/samples.hpp"
#include "support/unshape_run.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::RunIn;
using testing_support::TempDir;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text with the blanks at the end of each line taken away: a terminal
// shows none, and a screen captured from one has none.
std::string WithoutTrailingBlanks(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

struct CodeBlock {
  std::string language;  // what follows the opening ```, "sh" or empty
  std::string text;
};

// The fenced blocks of `markdown`, in order.
std::vector<CodeBlock> CodeBlocks(const std::string& markdown) {
  std::vector<CodeBlock> blocks;
  std::istringstream in(markdown);
  bool open = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("```")) {
      if (!open) blocks.push_back({line.substr(3), ""});
      open = !open;
    } else if (open) {
      blocks.back().text += line + "\n";
    }
  }
  return blocks;
}

// The part of the README from the heading `heading` to the next heading of
// its level.
std::string Section(const std::string& readme, const std::string& heading) {
  const std::size_t from = readme.find("\n" + heading + "\n");
  if (from == std::string::npos) return "";
  const std::size_t to = readme.find("\n## ", from + 1);
  return readme.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

const std::string kReadme = std::string(SHAPEKIT_SOURCE_DIR) + "/README.md";

// Every screen the README shows, the banner first, is a screen the tests
// capture from a real terminal (tests/screens), line for line.
TEST(Readme, ScreensAreThoseOfATerminal) {
  std::vector<std::string> screens;
  for (const auto& entry :
       fs::directory_iterator(fs::path(SHAPEKIT_SOURCE_DIR) / "tests" / "screens")) {
    screens.push_back(WithoutTrailingBlanks(ReadText(entry.path())));
  }
  int shown = 0;
  for (const auto& block : CodeBlocks(ReadText(kReadme))) {
    if (!block.text.starts_with(" \u2550\u2550\u2550\u2550\u2557")) continue;  // " ════╗"
    ++shown;
    EXPECT_NE(std::find(screens.begin(), screens.end(), block.text), screens.end()) << block.text;
  }
  EXPECT_EQ(shown, 4);
}

// The refusal of an unknown option, as the README shows it.
TEST(Readme, UnknownOptionAsShown) {
  for (const auto& block : CodeBlocks(ReadText(kReadme))) {
    if (!block.text.starts_with("unshape: unknown option -x\n")) continue;
    TempDir dir;
    const auto run = RunIn(dir.path(), "unshape", {"-x"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, block.text);
    return;
  }
  ADD_FAILURE() << "the README shows no refusal of unshape -x";
}

// The commands of "Many objects", pasted into one shell at the top of a
// checkout (its samples, the programs in build/bin), in order.
TEST(Readme, ManyObjectsRecipesRun) {
  if (testing_support::ForeignPrograms()) GTEST_SKIP() << "the recipes run the native programs";
  const std::string bash = testing_support::FindOnPath({"bash"});
  if (bash.empty() || testing_support::FindOnPath({"xargs"}).empty())
    GTEST_SKIP() << "bash or xargs is not installed";
  std::string script = "set -e\n";
  int commands = 0;
  for (const auto& block : CodeBlocks(Section(ReadText(kReadme), "## Many objects"))) {
    if (block.language != "sh") continue;
    script += block.text;
    ++commands;
  }
  ASSERT_EQ(commands, 3) << "the unshape loop, the reshape loop and the xargs recipe";

  TempDir top;
  fs::create_directories(top / "build");
  fs::create_directory_symlink(fs::absolute(testing_support::ProgramPath("unshape")).parent_path(),
                               top / "build/bin");
  fs::copy(fs::path(SHAPEKIT_SOURCE_DIR) / "samples", top / "samples");
  const auto run = testing_support::RunCommand({bash, "-c", script}, top.path());
  EXPECT_EQ(run.status, 0) << run.output;
  // The GP object cannot be built: the loop says so and goes on.
  EXPECT_NE(run.output.find("tower_gp.3do: see tower_gp.log\n"), std::string::npos) << run.output;

  const fs::path many = top / "build/many";
  std::vector<std::string> expected;
  for (const auto& entry : fs::directory_iterator(top / "samples")) {
    if (entry.path().extension() != ".3do") continue;
    const std::string name = entry.path().filename().string();
    const std::string base = entry.path().stem().string();
    SCOPED_TRACE(name);
    const auto sample = testing_support::ReadSample(name);
    const auto text = testing_support::UnshapeBytes(sample, name);
    EXPECT_EQ(ReadText(many / base / "flavor.def"), text.flavor);
    EXPECT_EQ(ReadText(many / base / "vertex.def"), text.vertex);
    // Built back without an edit: the shipped file (the GP one untouched).
    const std::string built = ReadText(many / name);
    EXPECT_EQ(std::vector<std::uint8_t>(built.begin(), built.end()), sample);
    // The last run's screen of each object is in its log.
    EXPECT_NE(ReadText(many / (base + ".log")).find("The information was stored in"),
              std::string::npos);
    expected.insert(expected.end(), {name, base, base + ".log"});
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(many))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);  // no offsets.tmp or anything else left
}

}  // namespace
