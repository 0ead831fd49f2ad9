// The programs on a real terminal: each case runs a built program in an
// 80 x 25 tmux pane and compares the final screen with its golden screen in
// tests/screens/<name>.txt, which reads as the user saw it. Run with
// SHAPEKIT_WRITE_SCREENS=1 to write the golden screens anew after a
// deliberate change (and read the difference before committing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/run.hpp"
#include "support/tmux_screen.hpp"
#include "support/unshape_run.hpp"

namespace {

using testing_support::RunInTerminal;
using testing_support::TempDir;

std::vector<std::uint8_t> Sample(const std::string& name) {
  std::ifstream in(std::string(SHAPEKIT_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string s = bytes.str();
  return {s.begin(), s.end()};
}

struct ScreenCase {
  std::string golden;  // tests/screens/<golden>.txt
  std::string program;
  std::vector<std::string> args;
  int status;
  std::function<void(const TempDir&)> setup = [](const TempDir&) {};
};

// Test names and failure messages name a case by its golden screen.
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.golden;
}

// Puts the sample in the folder, cut to its first `keep` bytes (all when
// keep is negative).
std::function<void(const TempDir&)> WithSample(const std::string& name, long keep = -1) {
  return [name, keep](const TempDir& dir) {
    auto bytes = Sample(name);
    if (keep >= 0) bytes.resize(static_cast<std::size_t>(keep));
    dir.Write(name, bytes);
  };
}

// The definition files of a sample as unshape writes them; `edit` may
// change the flavor text first.
std::function<void(const TempDir&)> WithDefinitions(
    const std::string& name, std::function<void(std::string&)> edit = [](std::string&) {}) {
  return [name, edit](const TempDir& dir) {
    auto texts = testing_support::UnshapeBytes(Sample(name), name);
    edit(texts.flavor);
    dir.Write("flavor.def", texts.flavor);
    dir.Write("vertex.def", texts.vertex);
  };
}

// The definition files of the car with its first V02 given the numbers
// 1 32768, which form the code of an F01, and a V01 that no flavor names.
void WithWarnings(const TempDir& dir) {
  auto texts = testing_support::UnshapeBytes(Sample("car.3do"), "car.3do");
  const std::string v02 = "       -1200        -700        1300           1          40";
  const auto at = texts.vertex.find(v02);
  ASSERT_NE(at, std::string::npos);
  texts.vertex.replace(at, v02.size(), " -1200 -700 1300 1 32768");
  texts.vertex += "V01   5000           1           2           3\r\n";
  dir.Write("flavor.def", texts.flavor);
  dir.Write("vertex.def", texts.vertex);
}

// Puts the sample track's three files in the folder.
void WithOvalTrack(const TempDir& dir) {
  for (const char* ext : {".3do", ".trk", ".txt"})
    dir.Write(std::string("oval") + ext, Sample(std::string("oval") + ext));
}

const std::vector<ScreenCase>& Cases() {
  static const std::vector<ScreenCase> cases = {
      // The banner over the syntax message of a missing argument.
      {"unshape-syntax", "unshape", {}, 2},
      {"unshape-missing-file", "unshape", {"nothing.3do"}, 1},
      {"unshape-n1-car", "unshape", {"car.3do"}, 0, WithSample("car.3do")},
      // One byte short: the flavor area no longer holds the last flavor, and
      // ERROR stands where that step's DONE would have been.
      {"unshape-n1-truncated", "unshape", {"car.3do"}, 1, WithSample("car.3do", 579)},
      // An object cut short without a stop: the warnings stand between the
      // last DONE and the rule.
      {"unshape-n1-warnings", "unshape", {"car.3do"}, 0, WithSample("car.3do", 100)},
      // N2 and GP show their progress at column 39 of row 6; DONE covers it.
      {"unshape-n2-span", "unshape", {"span_n2.3do"}, 0, WithSample("span_n2.3do")},
      // Cut inside an F04: ERROR covers the percentage shown until then.
      {"unshape-n2-truncated", "unshape", {"span_n2.3do"}, 1, WithSample("span_n2.3do", 250)},
      {"unshape-gp-tower", "unshape", {"tower_gp.3do"}, 0, WithSample("tower_gp.3do")},
      // Each step's percentage is covered by its DONE at column 24.
      {"reshape-n1-car", "reshape", {"car.3do"}, 0, WithDefinitions("car.3do")},
      {"reshape-n2-span", "reshape", {"span_n2.3do"}, 0, WithDefinitions("span_n2.3do")},
      // A word that is no keyword: ERROR on the step's row, and the byte
      // position just past the word at column 70 of row 4.
      {"reshape-unknown-keyword",
       "reshape",
       {"car.3do"},
       1,
       WithDefinitions(
           "car.3do",
           [](std::string& flavor) { flavor.insert(flavor.find("F12 "), "F99    999\r\n"); })},
      // Warnings stand after the steps, before the final rule.
      {"reshape-warnings", "reshape", {"car.3do"}, 0, WithWarnings},
      {"trackfit-oval", "trackfit", {"oval", "1.5", "1.2"}, 0, WithOvalTrack},
      // slotfill's own line stands on the row below the step, which keeps
      // its ERROR; the explanation wraps at words.
      {"reshape-slotfill-fails",
       "reshape",
       {"car.3do"},
       1,
       [](const TempDir& dir) {
         WithDefinitions("car.3do")(dir);
         std::filesystem::create_directory(dir / "offsets.tmp");
       }},
      {"trackfit-slotfill-fails",
       "trackfit",
       {"oval", "1.5", "1.2"},
       1,
       [](const TempDir& dir) {
         WithOvalTrack(dir);
         std::filesystem::create_directory(dir / "offsets.tmp");
       }},
      // A stop on a header line of flavor.def: its ERROR follows the byte
      // position, and both fit on row 4.
      {"reshape-header-keyword",
       "reshape",
       {"car.3do"},
       1,
       WithDefinitions(
           "car.3do",
           [](std::string& flavor) { flavor.insert(flavor.find("NUM"), "XYZ 1 0 0\r\n"); })},
      // A text file is no object: one message, wrapped at words.
      {"unshape-not-an-object",
       "unshape",
       {"notes.txt"},
       1,
       [](const TempDir& dir) {
         dir.Write("notes.txt", std::string("# Notes\n\nA text file that is no 3DO object.\n"));
       }},
  };
  return cases;
}

std::string GoldenPath(const std::string& name) {
  return std::string(SHAPEKIT_SOURCE_DIR) + "/tests/screens/" + name + ".txt";
}

// The golden screen without its final new line (the form of the capture).
std::string ReadGolden(const std::string& name) {
  std::ifstream in(GoldenPath(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

class RealTerminal : public testing::TestWithParam<ScreenCase> {};

TEST_P(RealTerminal, ScreenMatchesItsGolden) {
  if (!testing_support::HasTmux()) GTEST_SKIP() << "tmux is not installed";
  const ScreenCase& c = GetParam();
  TempDir dir;
  c.setup(dir);
  const auto run = RunInTerminal(dir.path(), c.program, c.args);
  if (std::getenv("SHAPEKIT_WRITE_SCREENS") != nullptr) {
    std::ofstream(GoldenPath(c.golden), std::ios::binary) << run.screen << "\n";
  }
  EXPECT_EQ(run.status, c.status);
  // Column 80 stays free on every row: a line that reached it, or that the
  // terminal wrapped, would fill it.
  std::istringstream rows(run.screen);
  for (std::string row; std::getline(rows, row);) {
    long columns = 0;
    for (const char ch : row)
      columns += (static_cast<unsigned char>(ch) & 0xc0) != 0x80;
    EXPECT_LT(columns, 80) << row;
  }
  EXPECT_EQ(run.screen, ReadGolden(c.golden)) << "screen of " << c.golden << ":\n" << run.screen;
}

INSTANTIATE_TEST_SUITE_P(Screens, RealTerminal, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                           std::string name = info.param.golden;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
