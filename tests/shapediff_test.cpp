// shapediff: objects compared record by record, the table of small pairs
// through the comparison library, then the program end to end (exit
// statuses, messages, the sample car edited and rebuilt, git's diff driver).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "compare/diff_output.hpp"
#include "compare/object_match.hpp"
#include "compare/object_records.hpp"
#include "shapediff/driver.hpp"
#include "support/fixture.hpp"
#include "support/n1_builder.hpp"
#include "support/run.hpp"
#include "support/samples.hpp"

namespace {

using testing_support::Bytes;
using testing_support::N1Builder;
using Object = std::vector<std::uint8_t>;

// The comparison as shapediff prints it without colour.
std::string Compared(const Object& a, const Object& b, int context = 1) {
  const auto old_records = compare::ReadRecords(a, "old.3do");
  const auto new_records = compare::ReadRecords(b, "new.3do");
  const auto match = compare::MatchObjects(old_records, new_records);
  std::string out;
  compare::WriteComparison({"old.3do", a, "old.3do", &old_records},
                           {"new.3do", b, "new.3do", &new_records}, match, {context, false},
                           [&](std::string_view text) { out.append(text); });
  EXPECT_EQ(match.Differ(), !out.empty());
  return out;
}

// An N1 object: three vertices, a polygon over them, two F03 of one content
// and a list that names the first F03 (or the second, `second`). `gap` puts
// a zero long and the code 0x80000000, which names no flavor, between the
// records, so that every ID moves; `edit` changes the object on the way.
struct N1Shape {
  bool gap = false;
  bool second = false;
  int z = 3;
  bool extra = false;     // an F03 more, after the polygon
  bool f03_last = false;  // the second F03 after the list
};
Object N1Object(const N1Shape& s) {
  N1Builder b;
  b.Zero();
  auto pad = [&] {
    if (s.gap) {
      b.Zero();
      b.Add(Bytes().L(0x80000000LL));
    }
  };
  const auto v1 = b.V01(1, 2, s.z);
  pad();
  const auto v2 = b.V01(4, 5, 6);
  const auto v3 = b.V01(7, 8, 9);
  pad();
  b.Flavor(1, {5, 2, v1, v2, v3});
  if (s.extra) b.Flavor(3, {70, 80, 90});
  pad();
  const auto x = b.Flavor(3, {7, 8, 9});
  std::int32_t y = 0;
  if (!s.f03_last) y = b.Flavor(3, {7, 8, 9});
  b.Flavor(11, {1, s.second ? y : x});
  if (s.f03_last) b.Flavor(3, {7, 8, 9});
  return b.Build();
}

// N2: PRIM only, flavors F03, F03, F04 naming the second.
Object N2Object(std::int32_t value, bool gap) {
  Bytes body;
  body.L(3).B(0).Ls({1, 2, 3});
  if (gap) body.L(1).B(0);  // a flavor without fields: a line of its own
  const auto second = static_cast<std::int32_t>(4 + body.size());
  body.L(3).B(0).Ls({4, 5, value});
  const auto last = static_cast<std::int32_t>(4 + body.size());
  body.L(4).B(0).Ls({1, second});
  Bytes file;
  file.Tag("3DO3").L(0).L(0).Tag("PRIM").L(0).L(4 + static_cast<std::int64_t>(body.size())).L(last);
  for (const auto byte : body.bytes())
    file.B(byte);
  return file.bytes();
}

// GP: PRIM only, F06 flavors with the values given.
Object GPObject(std::initializer_list<std::int32_t> values) {
  Bytes body;
  std::int32_t last = 4;
  for (const auto v : values) {
    last = static_cast<std::int32_t>(4 + body.size());
    body.L(6).Ls({v, 12});
  }
  Bytes file;
  file.Tag("3DO4").L(0).L(0).Tag("PRIM").L(0).L(0).L(last);
  for (const auto byte : body.bytes())
    file.B(byte);
  return file.bytes();
}

TEST(ShapeDiff, PairsOfSmallObjects) {
  struct Case {
    const char* what;
    Object old_object, new_object;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"the same records laid out differently", N1Object({}), N1Object({.gap = true}), ""},
      {"a coordinate changed: the polygon that names it is the same", N1Object({}),
       N1Object({.z = 30}),
       "--- old.3do\n+++ new.3do\n@@ vertex.def @@\n"
       "-V01      4           1           2           3\n"
       "+V01      4           1           2          30\n"
       " V01     24           4           5           6\n"},
      {"a record added, every ID after it moved", N1Object({}), N1Object({.extra = true}),
       "--- old.3do\n+++ new.3do\n@@ flavor.def @@\n"
       " F01     64           5           2           4          24          44\n"
       "+F03     88          70          80          90\n"
       " F03    104           7           8           9\n"},
      {"a record removed", N1Object({.extra = true}), N1Object({}),
       "--- old.3do\n+++ new.3do\n@@ flavor.def @@\n"
       " F01     64           5           2           4          24          44\n"
       "-F03     88          70          80          90\n"
       " F03     88           7           8           9\n"},
      {"a record moved", N1Object({}), N1Object({.f03_last = true}),
       "--- old.3do\n+++ new.3do\n@@ flavor.def @@\n"
       " F03     88           7           8           9\n"
       "-F03    104           7           8           9\n"
       " F11    104           1          88\n"
       "+F03    116           7           8           9\n"},
      {"a reference retargeted to a record of the same content", N1Object({}),
       N1Object({.second = true}),
       "--- old.3do\n+++ new.3do\n@@ flavor.def @@\n"
       " F03    104           7           8           9\n"
       "-F11    120           1          88\n"
       "+F11    120           1         104\n"},
      {"N2: a record between, and a value changed", N2Object(6, false), N2Object(60, true),
       "--- old.3do\n+++ new.3do\n@@ PRIM (flavor.def) @@\n"
       " F03      4           1           2           3\n"
       "-F03     21           4           5           6\n"
       "+F01     21\n"
       "+F03     26           4           5          60\n"
       " F04     43           1          26\n"},
      {"GP: compared as they stand", GPObject({1, 2, 3}), GPObject({1, 5, 2, 3}),
       "--- old.3do\n+++ new.3do\n@@ PRIM (flavor.def) @@\n"
       " F06       4           1          12\n"
       "+F06      16           5          12\n"
       " F06      28           2          12\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Compared(c.old_object, c.new_object), c.expected) << c.what;
}

TEST(ShapeDiff, ContextAndCounts) {
  const Object a = N1Object({}), b = N1Object({.z = 30, .extra = true});
  EXPECT_EQ(Compared(a, b, 0),
            "--- old.3do\n+++ new.3do\n@@ vertex.def @@\n"
            "-V01      4           1           2           3\n"
            "+V01      4           1           2          30\n"
            "@@ flavor.def @@\n"
            "+F03     88          70          80          90\n");
  const auto old_records = compare::ReadRecords(a, "a");
  const auto new_records = compare::ReadRecords(b, "b");
  EXPECT_EQ(
      compare::StatText(old_records, new_records, compare::MatchObjects(old_records, new_records)),
      "kind    changed    moved    added  removed\n"
      "F03           0        0        1        0\n"
      "V01           1        0        0        0\n"
      "total         1        0        1        0\n");
}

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
  dir.Write("car.3do", testing_support::ReadSample("car.3do"));
  ASSERT_EQ(testing_support::RunIn(dir.path(), "unshape", {"car.3do"}).status, 0);
  std::string flavor = dir.Read("flavor.def");
  const auto at = flavor.find("F01    388");
  ASSERT_NE(at, std::string::npos);
  flavor.insert(at, "F03    400           7           8           9\r\n");
  std::string vertex = dir.Read("vertex.def");
  const std::string from = "V01     24        2000", to = "V01     24        2100";
  ASSERT_NE(vertex.find(from), std::string::npos);
  vertex.replace(vertex.find(from), from.size(), to);
  dir.Write("flavor.def", flavor);
  dir.Write("vertex.def", vertex);
  ASSERT_EQ(testing_support::RunIn(dir.path(), "reshape", {"car2.3do"}).status, 0);
}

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
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, std::string("--- car.3do\n+++ car2.3do\n") + kCarHunks);
  EXPECT_EQ(run.err, "");
  run = testing_support::RunSplitIn(dir.path(), "shapediff", {"--brief", "car.3do", "car2.3do"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Objects car.3do and car2.3do differ\n");
  run = testing_support::RunSplitIn(dir.path(), "shapediff",
                                    {"--color=always", "-U", "0", "car.3do", "car2.3do"});
  EXPECT_TRUE(run.out.starts_with(
      "\x1b[1m--- car.3do\x1b[m\n\x1b[1m+++ car2.3do\x1b[m\n\x1b[36m@@ vertex.def @@\x1b[m\n"));
  EXPECT_NE(run.out.find("\x1b[31m-V01     24"), std::string::npos);
  EXPECT_NE(run.out.find("\x1b[32m+F03    388"), std::string::npos);
  // unshape --stdout: both texts as unshape writes them, and no file.
  testing_support::TempDir other;
  other.Write("car.3do", testing_support::ReadSample("car.3do"));
  const auto texts = testing_support::RunSplitIn(other.path(), "unshape", {"--stdout", "car.3do"});
  EXPECT_EQ(texts.status, 0);
  EXPECT_EQ(other.Files(), std::vector<std::string>{"car.3do"});
  ASSERT_EQ(testing_support::RunIn(other.path(), "unshape", {"car.3do"}).status, 0);
  EXPECT_EQ(texts.out, other.Read("flavor.def") + other.Read("vertex.def"));
}

TEST(ShapeDiffProgram, TroubleAndItsMessages) {
  testing_support::TempDir dir;
  dir.Write("car.3do", testing_support::ReadSample("car.3do"));
  dir.Write("span.3do", testing_support::ReadSample("span_n2.3do"));
  auto cut = testing_support::ReadSample("span_n2.3do");
  cut.resize(30);
  dir.Write("cut.3do", cut);
  dir.Write("text.3do", std::string("not an object at all\n"));
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"car.3do", "./car.3do"}, 0, ""},
      {{"car.3do", "missing.3do"}, 2, "shapediff: Can't open file: missing.3do\n"},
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
    EXPECT_EQ(run.out, "") << c.args[0];
  }
}

// git calls shapediff as its diff driver for *.3do: `git diff` shows the
// comparison, and a driver that says "they differ" does not stop git.
TEST(ShapeDiffProgram, GitDiffDriver) {
  const std::string git = testing_support::FindOnPath({"git"});
  if (git.empty() || testing_support::ForeignPrograms()) GTEST_SKIP() << "git is not installed";
  testing_support::TempDir dir;
  auto in_repo = [&](std::vector<std::string> args) {
    args.insert(args.begin(), git);
    return testing_support::RunCommand(args, dir.path(),
                                       {"GIT_CONFIG_NOSYSTEM=1", "HOME=" + dir.path().string()});
  };
  ASSERT_EQ(in_repo({"init", "-q"}).status, 0);
  in_repo({"config", "user.name", "Test"});
  in_repo({"config", "user.email", "test@example.com"});
  in_repo({"config", "diff.3do.command", testing_support::ProgramPath("shapediff")});
  dir.Write(".gitattributes", std::string("*.3do diff=3do\n"));
  testing_support::TempDir work;
  MakeCar2(work);
  dir.Write("car.3do", work.ReadBytes("car.3do"));
  ASSERT_EQ(in_repo({"add", "car.3do", ".gitattributes"}).status, 0);
  ASSERT_EQ(in_repo({"commit", "-q", "-m", "car"}).status, 0);
  dir.Write("car.3do", work.ReadBytes("car2.3do"));
  const auto diff = in_repo({"--no-pager", "diff"});
  EXPECT_EQ(diff.status, 0);
  EXPECT_EQ(diff.output, std::string("--- a/car.3do\n+++ b/car.3do\n") + kCarHunks);
  // A file added: every record is new.
  dir.Write("new.3do", work.ReadBytes("car.3do"));
  ASSERT_EQ(in_repo({"add", "-N", "new.3do"}).status, 0);
  const auto added = in_repo({"--no-pager", "diff", "new.3do"});
  EXPECT_EQ(added.status, 0);
  EXPECT_TRUE(
      added.output.starts_with("--- /dev/null\n+++ b/new.3do\n@@ header (flavor.def) @@\n+NUM"))
      << added.output;
}

}  // namespace
