// The built reshape program (with slotfill beside it), run in a temporary
// folder: the screen, the exit status, the output file, and what a stop
// leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/banner.hpp"
#include "support/reshape_run.hpp"
#include "support/run.hpp"

namespace {

using testing_support::FlavorDef;
using testing_support::ReshapeText;
using testing_support::RunIn;
using testing_support::TempDir;
using testing_support::VertexDef;

namespace fs = std::filesystem;

std::string Banner() {
  return testing_support::BannerText("Reshape v5.21");
}

const std::string kRule = std::string(78, '-') + "\n";
const std::string kN1Flavor = FlavorDef("NUM 1 0 0\nFIL car.bmp\nF01 30 7 1 10 20\nF11 40 1 30\n");
const std::string kN1Vertex = VertexDef(1, "V01 10 1 2 3\nV01 20 4 5 6\n");

std::vector<std::string> Names(std::initializer_list<const char*> names) {
  return std::vector<std::string>(names.begin(), names.end());
}

TEST(ReshapeProgram, BuildsAnN1File) {
  TempDir dir;
  dir.Write("flavor.def", kN1Flavor);
  dir.Write("vertex.def", kN1Vertex);
  dir.Write("car.3do", std::string("the old object"));
  const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, Banner() +
                            "Creating Temp File ... DONE\n"
                            "Creating Header ...... DONE\n"
                            "Reading Vertices ..... DONE\n"
                            "Reading Flavors ...... DONE\n"
                            "Updating Header ...... DONE\n" +
                            kRule + "The file      car.3do was created\n\n");
  EXPECT_EQ(dir.ReadBytes("car.3do"), ReshapeText(kN1Flavor, kN1Vertex).bytes);
  EXPECT_EQ(dir.Files(), Names({"car.3do", "flavor.def", "vertex.def"}));  // offsets.tmp is gone
}

TEST(ReshapeProgram, BuildsAnN2File) {
  TempDir dir;
  const auto flavor = FlavorDef("FIL a-long-texture-name.bmp\nF03 4 1 2 3\nF04 9 1 4\n");
  const auto vertex = VertexDef(2, "VTX 1 2 3 4\n");
  dir.Write("flavor.def", flavor);
  dir.Write("vertex.def", vertex);
  const auto run = RunIn(dir.path(), "reshape", {"a-long-object-name.3do"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, Banner() +
                            "Creating Temp File ... DONE\n"
                            "Creating Header ...... DONE\n"
                            "Reading Vertices ..... DONE\n"
                            "Reading File Names ... DONE\n"
                            "Reading Flavors ...... DONE\n"
                            "Updating Header ...... DONE\n" +
                            kRule + "The file a-long-object-name.3do was created\n\n");
  EXPECT_EQ(dir.ReadBytes("a-long-object-name.3do"), ReshapeText(flavor, vertex).bytes);
  EXPECT_FALSE(dir.Has("offsets.tmp"));
}

TEST(ReshapeProgram, CommandLineAndMissingFiles) {
  TempDir dir;
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
    const auto run = RunIn(dir.path(), "reshape", args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, Banner() + "Syntax error:\n       reshape <3do file>\n\n");
  }
  dir.Write("flavor.def", kN1Flavor);
  auto run = RunIn(dir.path(), "reshape", {"car.3do"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, Banner() + "ERROR: Can't open file:   vertex.def\n\n");
  fs::rename(dir / "flavor.def", dir / "vertex.def");
  run = RunIn(dir.path(), "reshape", {"car.3do"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, Banner() + "ERROR: Can't open file:   flavor.def\n\n");
  EXPECT_EQ(dir.Files(), Names({"vertex.def"}));
}

// After any stop: exit status 1, the old 3DO file as it was, no temporary
// file of the output, and no offsets.tmp (the run's slotfill made it).
TEST(ReshapeProgram, StopsLeaveTheOldFileUntouched) {
  struct Case {
    const char* name;
    std::string flavor;
    std::string vertex;
    std::string screen_tail;
  } cases[] = {
      {"type 3", kN1Flavor, VertexDef(3, ""),
       "Creating Temp File ... DONE\nERROR\nType of file not specified\nvertex.def, line 5\n"},
      {"unknown keyword", FlavorDef("NUM 0 0 0\nF03 4 1 2 3\nF3 5\n"), kN1Vertex,
       "Reading Flavors ...... ERROR\nUnknown keyword in FLAVOR.TXT\nflavor.def, line 7\n"},
      {"forward reference", FlavorDef("NUM 0 0 0\nF04 4 0 0 5\nF03 5 1 2 3\n"), kN1Vertex,
       "Reading Flavors ...... ERROR\nInvalid reference to ID = 5\nflavor.def, line 6\n"},
      {"F13 ending on a value", FlavorDef("NUM 0 0 0\nF13 4 10 7\n"), kN1Vertex,
       "Reading Flavors ...... ERROR\nUnexpected error in Flavor 13\nflavor.def, line 6\n"},
      {"not a number", kN1Flavor, VertexDef(1, "V01 10 1 2 three\n"),
       "Reading Vertices ..... ERROR\nInvalid number in VERTEX.TXT\nvertex.def, line 6\n"},
      {"N2 mode", FlavorDef("F05 4 0 2 0 0\n"), VertexDef(2, ""),
       "Reading Flavors ...... ERROR\nInvalid mode in Flavor 5\nflavor.def, line 5\n"},
      {"no type line", kN1Flavor, "V01 10 1 2 3\n",
       "Creating Temp File ... DONE\nERROR\nType of file not defined\nvertex.def, line 1\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("flavor.def", c.flavor);
    dir.Write("vertex.def", c.vertex);
    dir.Write("car.3do", std::string("the old object"));
    const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
    EXPECT_EQ(run.status, 1) << c.name;
    const std::string tail = c.screen_tail + kRule + "Couldn't finish conversion\n\n";
    ASSERT_GE(run.output.size(), tail.size()) << c.name;
    EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail) << c.name << run.output;
    EXPECT_EQ(dir.Read("car.3do"), "the old object") << c.name;
    EXPECT_EQ(dir.Files(), Names({"car.3do", "flavor.def", "vertex.def"})) << c.name;
  }
  // Without an old file, none is made.
  TempDir dir;
  dir.Write("flavor.def", kN1Flavor);
  dir.Write("vertex.def", VertexDef(3, ""));
  EXPECT_EQ(RunIn(dir.path(), "reshape", {"new.3do"}).status, 1);
  EXPECT_FALSE(dir.Has("new.3do"));
}

// Definition files of random bytes: a stop or an object, never a crash or a
// hang, never a temporary file or offsets.tmp left.
TEST(ReshapeProgram, DefinitionFilesOfRandomBytes) {
  TempDir dir;
  std::uint32_t seed = 20261221;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 8; ++round) {
    std::string flavor(200 + next() % 2000, '\0'), vertex(next() % 300, '\0');
    for (auto& c : flavor)
      c = static_cast<char>(next());
    for (auto& c : vertex)
      c = static_cast<char>(next());
    if (round % 2) vertex = VertexDef(1 + round % 4 / 2, vertex);
    dir.Write("flavor.def", flavor);
    dir.Write("vertex.def", vertex);
    const auto run = RunIn(dir.path(), "reshape", {"x.3do"});
    EXPECT_EQ(run.status, 1) << round;
    EXPECT_LT(run.output.size(), 2000u) << round;
    EXPECT_EQ(dir.Files(), Names({"flavor.def", "vertex.def"})) << round;
  }
}

// No slotfill beside reshape nor on PATH: the build stops at once, and an
// offsets.tmp left from an earlier run is not used.
TEST(ReshapeProgram, StopsWhenSlotfillCannotRun) {
  TempDir dir;
  fs::create_directory(dir / "bin");
  fs::create_directory(dir / "work");
  fs::copy_file(testing_support::ProgramPath("reshape"), dir / "bin" / "reshape");
  const fs::path work = dir / "work";
  dir.Write("work/offsets.tmp", std::vector<std::uint8_t>(12800000, 0xFF));
  dir.Write("work/flavor.def", kN1Flavor);
  dir.Write("work/vertex.def", kN1Vertex);
  const auto run = RunIn(work, (dir / "bin" / "reshape").string(), {"car.3do"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, Banner() + "Creating Temp File ... ERROR\nCouldn't create offsets.tmp\n" +
                            kRule + "Couldn't finish conversion\n\n");
  EXPECT_FALSE(fs::exists(work / "car.3do"));
}

// The cases that need permissions to hold (not for root).
TEST(ReshapeProgram, FoldersAndFilesThatCannotBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  {
    // The output's folder cannot take a new file: stop before slotfill runs.
    TempDir dir;
    fs::create_directory(dir / "out");
    dir.Write("flavor.def", kN1Flavor);
    dir.Write("vertex.def", kN1Vertex);
    fs::permissions(dir / "out", fs::perms::owner_read | fs::perms::owner_exec);
    const auto run = RunIn(dir.path(), "reshape", {"out/car.3do"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, Banner() + "ERROR: Can't open file:  out/car.3do\n\n");
    EXPECT_EQ(dir.Files(), Names({"flavor.def", "out", "vertex.def"}));
  }
  {
    // A read-only output is not replaced.
    TempDir dir;
    dir.Write("flavor.def", kN1Flavor);
    dir.Write("vertex.def", kN1Vertex);
    dir.Write("car.3do", std::string("keep"));
    fs::permissions(dir / "car.3do", fs::perms::owner_read);
    const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, Banner() + "ERROR: Can't open file:      car.3do\n\n");
    EXPECT_EQ(dir.Read("car.3do"), "keep");
  }
  {
    // slotfill fails on a read-only offsets.tmp: its line, then the stop.
    TempDir dir;
    dir.Write("flavor.def", kN1Flavor);
    dir.Write("vertex.def", kN1Vertex);
    dir.Write("offsets.tmp", std::string("stale"));
    fs::permissions(dir / "offsets.tmp", fs::perms::owner_read);
    const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, Banner() +
                              "Creating Temp File ... Runtime error 005 at 0000:0011.\r\n"
                              "ERROR\nCouldn't create offsets.tmp\n" +
                              kRule + "Couldn't finish conversion\n\n");
    EXPECT_FALSE(dir.Has("car.3do"));
  }
  {
    // offsets.tmp cannot be removed at the end: the object is made, status 255.
    TempDir dir;
    fs::create_directory(dir / "out");
    dir.Write("flavor.def", kN1Flavor);
    dir.Write("vertex.def", kN1Vertex);
    dir.Write("offsets.tmp", std::string());
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto run = RunIn(dir.path(), "reshape", {"out/car.3do"});
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(run.status, 255);
    const std::string last = "The file  out/car.3do was created\n\n";
    ASSERT_GE(run.output.size(), last.size());
    EXPECT_EQ(run.output.substr(run.output.size() - last.size()), last);
    EXPECT_EQ(dir.ReadBytes("out/car.3do"), ReshapeText(kN1Flavor, kN1Vertex).bytes);
  }
}

}  // namespace
