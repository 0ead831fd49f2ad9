// linescale: which numbers of a text are rescaled and how, the factor
// argument, and the built program's failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "linescale/line_scaler.hpp"
#include "scaling/scaling.hpp"
#include "stop/fatal.hpp"
#include "support/run.hpp"

namespace {

using testing_support::RunIn;
using testing_support::TempDir;

// Whole numbers are cut toward zero, so 7 * 1.5 = 10.5 gives 10. 0.9f is slightly below 0.9, so
// 1000 gives 899.99998 and then 899; a product rounded to float would be 900 already. Numbers with
// a point keep their count of decimals: 0.5 * 0.5 = 0.25 is written as 0.3.
TEST(LineScaler, NumbersAndTheirNeighbours) {
  struct Case {
    // A \x escape takes in every hex digit after it, so the literals with an accented letter are
    // split before the 5; unsplit, "\xa95" would be read as one escape.
    const char* in;
    float factor;
    const char* out;
  } cases[] = {
      {"7 -7 +7 0", 1.5f, "10 -10 +10 0"},  // truncated toward zero
      {"10 1000", 0.9f, "8 899"},
      {"length 2.50 m", 1.5f, "length 3.75 m"},
      {"0.5 -0.5 1.05", 0.5f, "0.3 -0.3 0.53"},  // rounded half away from zero
      {"1.25 -1.25", 1.0f, "1.25 -1.25"},
      {"0.04", 0.1f, "0.00"},
      {"007 00.50 +3", 2.0f, "014 01.00 +6"},  // leading zeros and '+' stay
      {"-4", -1.0f, "4"},
      {"x25 _3 a1b 3d 12abc 1.5e3", 2.0f, "x25 _3 a1b 3d 12abc 1.5e3"},  // inside words
      {"v1.2.3 10.0.0.1 .5", 2.0f, "v1.2.3 10.0.0.1 .5"},                // dotted tokens
      {"end 5. (6) [7],8;9", 2.0f, "end 10. (12) [14],16;18"},
      {"12-5 a-5 a - 5", 2.0f, "24-10 a-10 a - 10"},  // a sign after a word is no sign
      {"r\xc3\xa9"
       "5 \xc3\xa9 5",
       2.0f,
       "r\xc3\xa9"
       "5 \xc3\xa9 10"},                                   // non-ASCII letters
      {"a=1\r\nb=2\r\n\x1a", 3.0f, "a=3\r\nb=6\r\n\x1a"},  // all other bytes as they are
      {"-2147483648 2147483647", 1.0f, "-2147483648 2147483647"},
      {"", 2.0f, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(linescale::ScaleNumbers(c.in, c.factor, "t.txt"), c.out) << c.in;
  }
}

// The limit holds for the number as read too: 3000000000 * 0.5 would fit 32 bits, yet it stops.
// The digit limit applies even at factor 1, and the line in the message counts the newlines before
// the number.
TEST(LineScaler, NumbersThatCannotBeRescaled) {
  struct Case {
    const char* in;
    float factor;
    const char* message;
  } cases[] = {
      {"a\n1 2000000000", 1.5f,
       "Number 2000000000 on line 2 of t.txt does not fit 32 bits when scaled"},
      {"3000000000", 0.5f, "Number 3000000000 on line 1 of t.txt does not fit 32 bits when scaled"},
      {"x\n\ny -12345678901234.5", 1.0f,
       "Number -12345678901234.5 on line 3 of t.txt has too many digits to be rescaled"},
      {"9999999.9", 1e30f, "Number 9999999.9 on line 1 of t.txt is too large when scaled"},
  };
  for (const auto& c : cases) {
    try {
      linescale::ScaleNumbers(c.in, c.factor, "t.txt");
      // Reached only when no stop was thrown; without it such a case would pass unnoticed.
      ADD_FAILURE() << c.in << " was rescaled";
    } catch (const toolkit::FatalStop& stop) {
      EXPECT_EQ(stop.message(), c.message);
    }
  }
}

// The whole text has to be the number: blanks at either end, "inf", "nan" and hex, which strtof
// would take, are refused. "4e38" is beyond the largest float, about 3.4e38.
TEST(ScaleFactor, OnlyWholeNumbersAreFactors) {
  struct Case {
    const char* text;
    // Empty means refused, which differs from the valid factor 0 that "0" gives.
    std::optional<float> value;
  } cases[] = {
      {"1.5", 1.5f},   {"-2", -2.0f}, {"+0.9", 0.9f}, {".75", 0.75f}, {"3.", 3.0f}, {"1e-3", 1e-3f},
      {"2E+1", 20.0f}, {"0", 0.0f},   {"", {}},       {"abc", {}},    {"1,5", {}},  {"1.5x", {}},
      {" 1.5", {}},    {"1.5 ", {}},  {"inf", {}},    {"nan", {}},    {"0x10", {}}, {".", {}},
      {"-", {}},       {"1e", {}},    {"1e400", {}},  {"4e38", {}},   {"--1", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toolkit::ParseFactor(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(LinescaleProgram, WritesTheRescaledCopy) {
  TempDir dir;
  dir.Write("oval.txt", std::string("width 100\r\nheight 2.5\r\n"));
  auto run = RunIn(dir.path(), "linescale", {"oval.txt", "oval.new", "1.500000"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
  // 2.5 * 1.5 = 3.75 is rounded to the one decimal of the input, and the CR LF line ends stay.
  EXPECT_EQ(dir.Read("oval.new"), "width 150\r\nheight 3.8\r\n");
  EXPECT_EQ(dir.Read("oval.txt"), "width 100\r\nheight 2.5\r\n");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"oval.new", "oval.txt"}));
}

TEST(LinescaleProgram, Failures) {
  TempDir dir;
  dir.Write("oval.txt", std::string("a 1\n"));
  dir.Write("big.txt", std::string("a 2000000000\n"));
  dir.Write("oval.new", std::string("old"));
  std::filesystem::create_directory(dir / "folder.new");
  struct Case {
    std::vector<std::string> args;
    // 1 for a run that failed, 2 for a wrong argument count.
    int status;
    std::string output;
  } cases[] = {
      {{"missing.txt", "oval.new", "2"}, 1, "linescale: can't open file: missing.txt\n"},
      {{"oval.txt", "nowhere/oval.new", "2"}, 1, "linescale: can't write file: nowhere/oval.new\n"},
      {{"oval.txt", "folder.new", "2"}, 1, "linescale: can't write file: folder.new\n"},
      {{"oval.txt", "oval.new", "1,5"}, 1, "linescale: the factor is not a number: \"1,5\"\n"},
      {{"oval.txt", "oval.new", "4e38"},
       1,
       "linescale: the factor is too large (a factor is at most 3.4e38): \"4e38\"\n"},
      {{"big.txt", "oval.new", "1.5"},
       1,
       "linescale: Number 2000000000 on line 1 of big.txt does not fit 32 bits when scaled\n"},
      {{"oval.txt", "oval.new"},
       2,
       "linescale: usage: linescale <input file> <output file> <factor>\n"
       "Try \"linescale --help\" for more.\n"},
  };
  // The cases share one folder, so each relies on the ones before having changed nothing in it.
  for (const auto& c : cases) {
    const auto run = RunIn(dir.path(), "linescale", c.args);
    EXPECT_EQ(run.status, c.status) << c.output;
    EXPECT_EQ(run.output, c.output);
    // The old output survives even when the failure comes from a number inside the input, as with
    // big.txt.
    EXPECT_EQ(dir.Read("oval.new"), "old");
  }
  EXPECT_EQ(dir.Files(),
            (std::vector<std::string>{"big.txt", "folder.new", "oval.new", "oval.txt"}));
  // The list above names only the folder itself, so a file left inside it needs this check.
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.new"));
}

}  // namespace
