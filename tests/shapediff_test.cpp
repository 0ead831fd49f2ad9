// shapediff: its use of colour, then the program end to end (exit statuses,
// messages, the sample car edited and rebuilt, git's diff driver).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "shapediff/driver.hpp"
#include "support/run.hpp"
#include "support/samples.hpp"

namespace {

// Auto gives colour when the flag is true and the string is null or empty; the string "1" turns it
// off. Always and Never settle the matter alone, each checked here with arguments under which Auto
// would decide the opposite.
TEST(ShapeDiff, Colours) {
  EXPECT_TRUE(shapediff::UsesColor(shapediff::Options::Color::Auto, true, nullptr));
  EXPECT_TRUE(shapediff::UsesColor(shapediff::Options::Color::Auto, true, ""));
  EXPECT_FALSE(shapediff::UsesColor(shapediff::Options::Color::Auto, true, "1"));
  EXPECT_FALSE(shapediff::UsesColor(shapediff::Options::Color::Auto, false, nullptr));
  EXPECT_TRUE(shapediff::UsesColor(shapediff::Options::Color::Always, false, "1"));
  EXPECT_FALSE(shapediff::UsesColor(shapediff::Options::Color::Never, true, nullptr));
}

// The sample car with one F03 put in the middle of its flavor.def and one
// coordinate of a V01 changed, rebuilt by reshape as car2.3do.
void MakeCar2(const testing_support::TempDir& dir) {
  // The ASSERT_ macros leave the enclosing function with a plain return, so this helper must
  // return void, and a failed step skips the ones after it.
  dir.Write("car.3do", testing_support::ReadSample("car.3do"));
  ASSERT_EQ(testing_support::RunIn(dir.path(), "unshape", {"car.3do"}).status, 0);
  std::string flavor = dir.Read("flavor.def");
  // The F03 goes in front of this F01, so the rebuilt object also has a record that is unchanged
  // but stands at another place.
  const auto at = flavor.find("F01    388");
  ASSERT_NE(at, std::string::npos);
  // The ID 400 only names the new line in the text. In the rebuilt object the F03 stands at 388,
  // where the F01 was, and its four 4-byte words push that F01 to 404.
  flavor.insert(at, "F03    400           7           8           9\r\n");
  std::string vertex = dir.Read("vertex.def");
  // Both strings have the same length, so the columns of the line stay as they were.
  const std::string from = "V01     24        2000", to = "V01     24        2100";
  ASSERT_NE(vertex.find(from), std::string::npos);
  vertex.replace(vertex.find(from), from.size(), to);
  dir.Write("flavor.def", flavor);
  dir.Write("vertex.def", vertex);
  // reshape writes the object under the name it is given, so car.3do stays as the old side of the
  // comparison.
  ASSERT_EQ(testing_support::RunIn(dir.path(), "reshape", {"car2.3do"}).status, 0);
}

// The hunks common to the direct run and the git run, whose two file lines differ. One unchanged
// record stands on each side of a change. F01 404 is context although the old object has it as F01
// 388: a record that only moved is no difference, and it is shown with its new ID.
constexpr const char* kCarHunks =
    "@@ vertex.def @@\n"
    " V01      4       -2000        -900           0\n"
    "-V01     24        2000        -900           0\n"
    "+V01     24        2100        -900           0\n"
    " V01     44        2000         900           0\n"
    "@@ flavor.def @@\n"
    " F01    360          14           3           4          64         144          84\n"
    "+F03    388           7           8           9\n"
    " F01    404          15           3          24          44         124         104\n";

TEST(ShapeDiffProgram, TheCarEditedAndRebuilt) {
  testing_support::TempDir dir;
  MakeCar2(dir);
  auto run = testing_support::RunSplitIn(dir.path(), "shapediff", {"car.3do", "car2.3do"});
  // 1 says that the objects differ; the next test has 0 for equal objects and 2 for trouble.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, std::string("--- car.3do\n+++ car2.3do\n") + kCarHunks);
  EXPECT_EQ(run.err, "");
  run = testing_support::RunSplitIn(dir.path(), "shapediff", {"--brief", "car.3do", "car2.3do"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Objects car.3do and car2.3do differ\n");
  run = testing_support::RunSplitIn(dir.path(), "shapediff",
                                    {"--color=always", "-U", "0", "car.3do", "car2.3do"});
  // The output is captured, not a terminal, so colour had to be forced. Escape 1 is bold, 36 cyan,
  // 31 red and 32 green, and an empty escape ends each of them.
  EXPECT_TRUE(run.out.starts_with(
      "\x1b[1m--- car.3do\x1b[m\n\x1b[1m+++ car2.3do\x1b[m\n\x1b[36m@@ vertex.def @@\x1b[m\n"));
  EXPECT_NE(run.out.find("\x1b[31m-V01     24"), std::string::npos);
  EXPECT_NE(run.out.find("\x1b[32m+F03    388"), std::string::npos);
  // unshape --stdout: both texts as unshape writes them, and no file.
  testing_support::TempDir other;
  // A new folder is needed because dir already holds the definition files left by MakeCar2, which
  // would hide a stray write.
  other.Write("car.3do", testing_support::ReadSample("car.3do"));
  const auto texts = testing_support::RunSplitIn(other.path(), "unshape", {"--stdout", "car.3do"});
  EXPECT_EQ(texts.status, 0);
  EXPECT_EQ(other.Files(), std::vector<std::string>{"car.3do"});
  ASSERT_EQ(testing_support::RunIn(other.path(), "unshape", {"car.3do"}).status, 0);
  // flavor.def comes first on standard output, the reverse of the order of the hunks in a
  // comparison.
  std::string written = other.Read("flavor.def") + other.Read("vertex.def");
  // The output of a foreign program is read without its CRs.
  if (testing_support::ForeignPrograms()) std::erase(written, '\r');
  EXPECT_EQ(texts.out, written);
}

TEST(ShapeDiffProgram, TroubleAndItsMessages) {
  testing_support::TempDir dir;
  dir.Write("car.3do", testing_support::ReadSample("car.3do"));
  dir.Write("span.3do", testing_support::ReadSample("span_n2.3do"));
  auto cut = testing_support::ReadSample("span_n2.3do");
  // Enough is left to get past the test for a 3DO object, so the stop comes from reading the PREP
  // section.
  cut.resize(30);
  dir.Write("cut.3do", cut);
  // The first four bytes, "not ", read as a little-endian number are 0x20746F6E, which is the
  // 544501614 of the expected message; the text itself has 21 bytes.
  dir.Write("text.3do", std::string("not an object at all\n"));
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // Two spellings of one path compare as equal and print nothing. The case with a single "-"
  // relies on standard input being empty in these runs.
  const std::vector<Case> cases = {
      {{"car.3do", "./car.3do"}, 0, ""},
      {{"car.3do", "missing.3do"},
       2,
       "shapediff: Can't open file: missing.3do\nmissing.3do: no such file\n"},
      {{"car.3do", "folder"}, 2, "shapediff: folder is a folder\n"},
      {{"car.3do", "span.3do"},
       2,
       "shapediff: car.3do is an N1 object and span.3do an N2 object: only objects of one "
       "variant can be compared\n"},
      {{"span.3do", "cut.3do"},
       2,
       "shapediff: cut.3do: Unexpected end of file in the PREP section at 12\n"},
      {{"text.3do", "car.3do"},
       2,
       "shapediff: text.3do is not a 3DO object: its N1 header gives a record area of 544501614 "
       "bytes, and the file has 21\n"},
      {{"-", "car.3do"}, 2, "shapediff: - is not a 3DO object: the file is empty\n"},
      {{"-", "-"}, 2, "shapediff: standard input (-) can be read only once\n"},
      {{"car.3do"},
       2,
       "Syntax error:\n" + std::string(shapediff::kUsage) +
           "\nTry \"shapediff --help\" for more.\n"},
  };
  for (const auto& c : cases) {
    const auto run = testing_support::RunSplitIn(dir.path(), "shapediff", c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.err, c.err) << c.args[0];
    // Standard output stays empty on trouble too, so a reader of a pipe never gets half a
    // comparison.
    EXPECT_EQ(run.out, "") << c.args[0];
  }
}

// git calls shapediff as its diff driver for *.3do: `git diff` shows the
// comparison, and a driver that says "they differ" does not stop git.
TEST(ShapeDiffProgram, GitDiffDriver) {
  const std::string git = testing_support::FindOnPath({"git"});
  if (git.empty() || testing_support::ForeignPrograms()) GTEST_SKIP() << "git is not installed";
  testing_support::TempDir dir;
  // Each command runs in the repository with HOME set to that folder and the system configuration
  // off, so the settings of the machine cannot change what git prints.
  auto in_repo = [&](std::vector<std::string> args) {
    args.insert(args.begin(), git);
    return testing_support::RunCommand(args, dir.path(),
                                       {"GIT_CONFIG_NOSYSTEM=1", "HOME=" + dir.path().string()});
  };
  ASSERT_EQ(in_repo({"init", "-q"}).status, 0);
  // A commit needs a name and an address, and the HOME given above has no configuration to supply
  // them.
  in_repo({"config", "user.name", "Test"});
  in_repo({"config", "user.email", "test@example.com"});
  // The name 3do ties this setting to the diff=3do attribute written next; git calls the driver
  // only when both are there.
  in_repo({"config", "diff.3do.command", testing_support::ProgramPath("shapediff")});
  dir.Write(".gitattributes", std::string("*.3do diff=3do\n"));
  // The edit is made in a folder of its own, so its definition files do not land in the
  // repository.
  testing_support::TempDir work;
  MakeCar2(work);
  dir.Write("car.3do", work.ReadBytes("car.3do"));
  ASSERT_EQ(in_repo({"add", "car.3do", ".gitattributes"}).status, 0);
  ASSERT_EQ(in_repo({"commit", "-q", "-m", "car"}).status, 0);
  dir.Write("car.3do", work.ReadBytes("car2.3do"));
  const auto diff = in_repo({"--no-pager", "diff"});
  // Without --exit-code, git diff ends with 0 even when there are differences, so another status
  // here means that the driver or git failed.
  EXPECT_EQ(diff.status, 0);
  EXPECT_EQ(diff.output, std::string("--- a/car.3do\n+++ b/car.3do\n") + kCarHunks);
  // A file added: every record is new.
  dir.Write("new.3do", work.ReadBytes("car.3do"));
  // git diff passes over untracked files; -N records the intent to add the file, with no content
  // yet, so that all of it shows as new.
  ASSERT_EQ(in_repo({"add", "-N", "new.3do"}).status, 0);
  const auto added = in_repo({"--no-pager", "diff", "new.3do"});
  EXPECT_EQ(added.status, 0);
  EXPECT_TRUE(
      added.output.starts_with("--- /dev/null\n+++ b/new.3do\n@@ header (flavor.def) @@\n+NUM"))
      << added.output;
}

}  // namespace
