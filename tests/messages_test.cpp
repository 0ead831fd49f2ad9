// Where the programs' text goes and what their stops tell the user to do:
// in a log the steps stay on standard output and a stop's report goes to
// standard error (both together read as before), the definition files of
// -d <folder>, and the lines that say why a run stopped.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "support/banner.hpp"
#include "support/fault_run.hpp"
#include "support/reshape_run.hpp"
#include "support/run.hpp"
#include "support/samples.hpp"
#include "support/tmux_screen.hpp"
#include "support/unshape_run.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::BannerText;
using testing_support::FlavorDef;
using testing_support::ReadSample;
using testing_support::RunIn;
using testing_support::RunSplitIn;
using testing_support::TempDir;
using testing_support::VertexDef;

const std::string kRule = std::string(78, '-') + "\n";
const std::string kNotFinished = kRule + "Couldn't finish conversion\n\n";

// A folder with the car sample and its definition files, as unshape writes them.
struct CarFolder {
  TempDir dir;
  std::vector<std::uint8_t> car = ReadSample("car.3do");
  CarFolder() { dir.Write("car.3do", car); }
  void WriteDefinitions(const std::string& folder = ".") const {
    const auto texts = testing_support::UnshapeBytes(car, "car.3do");
    fs::create_directories(dir / folder);
    dir.Write(folder + "/flavor.def", texts.flavor);
    dir.Write(folder + "/vertex.def", texts.vertex);
  }
};

// Every kind of stop, each program: standard output has the banner and the
// steps with their ERROR mark, standard error the report; sent to one pipe
// the two read exactly as the log always did, in the same order.
TEST(StopReport, GoesToStandardErrorInALog) {
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    int status;
    std::string out;  // the whole of standard output
    std::string err;  // the whole of standard error
    void (*setup)(const CarFolder&) = [](const CarFolder&) {};
  };
  const std::string unshape = BannerText("Unshape v6.0");
  const std::string reshape = BannerText("Reshape v5.21");
  const Case cases[] = {
      {"file that cannot be opened",
       "unshape",
       {"missing.3do"},
       1,
       unshape,
       "ERROR: Can't open file:  missing.3do\nmissing.3do: no such file\n\n"},
      {"file that cannot be opened at a step: the step's ERROR mark on standard output",
       "trackfit",
       {"oval", "1.5", "1"},
       1,
       BannerText("Trackfit v2.0") + "Checking Files ... ERROR\n",
       "ERROR: Can't open file:     oval.txt\noval.txt: no such file\n\n"},
      {"wrong argument count",
       "unshape",
       {},
       2,
       unshape,
       "Syntax error:\n     unshape <3do file>\nTry \"unshape --help\" for more.\n\n"},
      {"unknown option",
       "reshape",
       {"--bogus", "car.3do"},
       2,
       "",
       "reshape: unknown option --bogus\nUsage: reshape [-d <folder>] <3do file>\n"
       "       reshape --check [-d <folder>] <3do file>\n"
       "Try \"reshape --help\" for more.\n"},
      {"option without its value",
       "unshape",
       {"car.3do", "-d"},
       2,
       "",
       "unshape: option -d needs a value\n"
       "Usage: unshape [--partial] [-d <folder>] <3do file>\n"
       "       unshape --stdout <3do file>\n"
       "Try \"unshape --help\" for more.\n"},
      {"a mistake in the text",
       "reshape",
       {"car.3do"},
       1,
       reshape + "Creating Temp File ... DONE\nCreating Header ...... DONE\n"
                 "Reading Vertices ..... DONE\nReading Flavors ...... ERROR\n",
       "Unknown keyword in FLAVOR.TXT\nflavor.def, line 6, byte 254: \"F99\"\n" + kNotFinished,
       [](const CarFolder& f) {
         f.dir.Write("flavor.def", FlavorDef("NUM 0 0 0\nF99 4\n"));
         f.dir.Write("vertex.def", VertexDef(1, "V01 4 1 2 3\n"));
       }},
      {"a record short of a number",
       "reshape",
       {"car.3do"},
       1,
       reshape + "Creating Temp File ... DONE\nCreating Header ...... DONE\n"
                 "Reading Vertices ..... DONE\nReading Flavors ...... ERROR\n",
       "Invalid number in FLAVOR.TXT\nflavor.def, line 6: \"F11\"\n"
       "F11 on line 6 has 1 of the 2 references its count gives\n" +
           kNotFinished,
       [](const CarFolder& f) {
         f.dir.Write("flavor.def", FlavorDef("NUM 0 0 0\nF11 8 2 4\nF03 9 1 2 3\n"));
         f.dir.Write("vertex.def", VertexDef(1, "V01 4 1 2 3\n"));
       }},
      {"GP definition files",
       "reshape",
       {"car.3do"},
       1,
       reshape + "Creating Temp File ... DONE\nERROR\n",
       "Type of file not specified\nvertex.def, line 5: \"3\"\n"
       "GP objects (TYP 3) cannot be rebuilt: reshape writes N1 (TYP 1) and N2 (TYP 2)\n" +
           kNotFinished,
       [](const CarFolder& f) {
         f.dir.Write("flavor.def", FlavorDef("NUM 0 0 0\n"));
         f.dir.Write("vertex.def", VertexDef(3, ""));
       }},
      {"the viewer converts nothing",
       "shapeview",
       {"span.3do"},
       1,
       "ERROR\n",
       "span.3do is an N2 3DO file: only N1 objects can be drawn\n\n",
       [](const CarFolder& f) { f.dir.Write("span.3do", ReadSample("span_n2.3do")); }},
      {"--version",
       "trackfit",
       {"--version"},
       0,
       "trackfit (shapekit) " SHAPEKIT_VERSION "\nTrackfit v2.0\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CarFolder folder;
    c.setup(folder);
    const auto before = folder.dir.Files();
    const auto split = RunSplitIn(folder.dir.path(), c.program, c.args);
    EXPECT_EQ(split.status, c.status);
    EXPECT_EQ(split.out, c.out);
    EXPECT_EQ(split.err, c.err);
    const auto together = RunIn(folder.dir.path(), c.program, c.args);
    EXPECT_EQ(together.status, c.status);
    EXPECT_EQ(together.output, c.out + c.err);
    EXPECT_EQ(folder.dir.Files(), before);
  }
}

// The lines above, one screen, after what was on the terminal before: no
// escape sequence clears it when TERM is "dumb".
TEST(StopReport, DumbTerminalGetsTheLog) {
  if (!testing_support::HasTmux()) GTEST_SKIP() << "tmux is not installed";
  if (testing_support::ForeignPrograms()) GTEST_SKIP() << "env starts a native program only";
  TempDir dir;
  const auto run = testing_support::RunInTerminal(
      dir.path(), "/usr/bin/env",
      {"TERM=dumb", testing_support::ProgramPath("unshape"), "missing.3do"});
  EXPECT_EQ(run.status, 1);
  // The log as the pane shows it: trailing blanks and the last empty lines gone.
  std::istringstream log(BannerText("Unshape v6.0") +
                         "ERROR: Can't open file:  missing.3do\nmissing.3do: no such file\n");
  std::string expected = "earlier-text-on-the-terminal", line;
  while (std::getline(log, line)) {
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    expected += "\n" + line;
  }
  EXPECT_EQ(run.screen, expected);
}

// unshape -d writes into the folder (made when missing), reshape -d reads
// from it; offsets.tmp stays in the current folder and is gone at the end.
TEST(DefinitionFolder, UnshapeWritesAndReshapeReadsThere) {
  CarFolder folder;
  const auto texts = testing_support::UnshapeBytes(folder.car, "car.3do");
  auto run = RunIn(folder.dir.path(), "unshape", {"-d", "work/car", "car.3do"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(folder.dir.Read("work/car/flavor.def"), texts.flavor);
  EXPECT_EQ(folder.dir.Read("work/car/vertex.def"), texts.vertex);
  EXPECT_EQ(folder.dir.Files(), (std::vector<std::string>{"car.3do", "work"}));

  // The same screen as without -d; the object comes back byte for byte.
  CarFolder plain;
  EXPECT_EQ(run.output, RunIn(plain.dir.path(), "unshape", {"car.3do"}).output);
  run = RunIn(folder.dir.path(), "reshape", {"-d", "work/car", "new.3do"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(folder.dir.ReadBytes("new.3do"), folder.car);
  EXPECT_EQ(folder.dir.Files(), (std::vector<std::string>{"car.3do", "new.3do", "work"}));

  // A link to a folder is a folder the user named; "-d" after "--" is a file.
  fs::create_directory_symlink("work/car", folder.dir / "linked");
  run = RunIn(folder.dir.path(), "reshape", {"-d", "linked", "again.3do"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(folder.dir.ReadBytes("again.3do"), folder.car);
  run = RunIn(folder.dir.path(), "unshape", {"--", "-d"});
  EXPECT_NE(run.output.find("ERROR: Can't open file:           -d\n"), std::string::npos)
      << run.output;
}

// What -d refuses, and what a stop leaves: the files inside the folder are
// the run's own (never through a link), a folder the run made and did not
// write into is removed again, and the object never replaces a definition
// file of the folder.
TEST(DefinitionFolder, RefusedNamesAndStopsLeaveNothingBehind) {
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    std::string err;  // the end of standard error (ERROR itself is a step's mark)
    void (*setup)(const CarFolder&);
  };
  const Case cases[] = {
      {"input missing: the new folder goes again",
       "unshape",
       {"-d", "new/deeper", "missing.3do"},
       "ERROR: Can't open file:  missing.3do\nmissing.3do: no such file\n\n",
       [](const CarFolder&) {}},
      {"a file where the folder should be",
       "unshape",
       {"-d", "car.3do", "car.3do"},
       "car.3do is not a folder\n" + kNotFinished,
       [](const CarFolder&) {}},
      {"definition file that is a link",
       "unshape",
       {"-d", "work", "car.3do"},
       "work/vertex.def is a link: it is not followed\n" + kNotFinished,
       [](const CarFolder& f) {
         f.WriteDefinitions("work");
         fs::remove(f.dir / "work/vertex.def");
         fs::create_symlink("../car.3do", f.dir / "work/vertex.def");
       }},
      {"reshape of a folder without definition files",
       "reshape",
       {"-d", "work", "car.3do"},
       "ERROR: Can't open file: work/vertex.def\n"
       "work/vertex.def: no such file\n"
       "No definition files in work: run \"unshape -d work car.3do\" first to write flavor.def "
       "and vertex.def\n\n",
       [](const CarFolder&) {}},
      {"the object would replace a definition file",
       "reshape",
       {"-d", "work", "work/flavor.def"},
       "The 3DO file work/flavor.def would replace work/flavor.def\n" + kNotFinished,
       [](const CarFolder& f) { f.WriteDefinitions("work"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A POSIX link is followed by the system under a runner (wine).
    if (testing_support::ForeignPrograms() && std::string(c.name).ends_with("is a link")) continue;
    CarFolder folder;
    c.setup(folder);
    const auto before = folder.dir.Files();
    const auto run = RunSplitIn(folder.dir.path(), c.program, c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.ends_with(c.err)) << run.err;
    EXPECT_EQ(folder.dir.Files(), before);
    EXPECT_EQ(folder.dir.ReadBytes("car.3do"), folder.car);
  }
}

// reshape in a folder without definition files says what makes them; with
// one of the two there, the user has files to keep, and no hint is given.
TEST(DefinitionFolder, HintToRunUnshapeFirst) {
  CarFolder folder;
  auto run = RunSplitIn(folder.dir.path(), "reshape", {"car.3do"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "ERROR: Can't open file:   vertex.def\n"
            "vertex.def: no such file\n"
            "No definition files in this folder: run \"unshape car.3do\" first to write "
            "flavor.def and vertex.def\n\n");
  folder.dir.Write("flavor.def", FlavorDef("NUM 0 0 0\n"));
  run = RunSplitIn(folder.dir.path(), "reshape", {"car.3do"});
  EXPECT_EQ(run.err, "ERROR: Can't open file:   vertex.def\nvertex.def: no such file\n\n");
}

// vertex.def is looked at first: when both definition files are at fault,
// the stop is vertex.def's, and nothing is created or changed.
TEST(DefinitionFolder, TheStopIsTheFirstOneInFileOrder) {
  struct Case {
    const char* name;
    bool vertex_folder;  // vertex.def is a folder (else: the file, or missing)
    bool vertex_missing;
    bool flavor_folder;
    bool flavor_missing;
    std::string first;  // the first line of the report
  };
  const Case cases[] = {
      {"both folders", true, false, true, false, "vertex.def is a folder\n"},
      {"vertex.def missing, flavor.def a folder", false, true, true, false,
       "ERROR: Can't open file:   vertex.def\nvertex.def: no such file\n\n"},
      {"vertex.def a folder, flavor.def missing", true, false, false, true,
       "vertex.def is a folder\n"},
      {"flavor.def alone at fault", false, false, true, false, "flavor.def is a folder\n"},
      {"flavor.def alone missing", false, false, false, true,
       "ERROR: Can't open file:   flavor.def\nflavor.def: no such file\n\n"},
  };
  const auto car = testing_support::ReadSample("car.3do");
  const auto texts = testing_support::UnshapeBytes(car, "car.3do");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("car.3do", car);
    if (c.vertex_folder) fs::create_directory(dir / "vertex.def");
    if (!c.vertex_folder && !c.vertex_missing) dir.Write("vertex.def", texts.vertex);
    if (c.flavor_folder) fs::create_directory(dir / "flavor.def");
    if (!c.flavor_folder && !c.flavor_missing) dir.Write("flavor.def", texts.flavor);
    const auto before = testing_support::ImageOf(dir.path());
    const auto run = RunSplitIn(dir.path(), "reshape", {"car.3do"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with(c.first)) << run.err;
    EXPECT_EQ(testing_support::ImageOf(dir.path()), before);
    EXPECT_FALSE(dir.Has("offsets.tmp"));
  }
}

// Another run that holds the definition folder makes the run wait for it.
TEST(DefinitionFolder, IsLockedLikeTheCurrentFolder) {
  if (testing_support::ForeignPrograms()) GTEST_SKIP() << "the lock is taken with flock here";
  // The run must have reached the lock while it is held: a slow start is
  // tried again with a longer hold, a bounded number of times.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool waited = false;
  for (int attempt = 1; attempt <= 5 && !waited; ++attempt) {
    CarFolder folder;
    fs::create_directory(folder.dir / "work");
    const int held = open((folder.dir / "work").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    testing_support::SplitRunResult run;
    std::thread waiting([&] {
      run = RunSplitIn(folder.dir.path(), "unshape", {"-d", "work", "car.3do"});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
    // While the folder is held no definition file appears.
    EXPECT_FALSE(folder.dir.Has("work/flavor.def"));
    close(held);
    waiting.join();
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(folder.dir.Has("work/flavor.def"));
    waited = run.out.starts_with("Waiting for another run in this folder ...\n");
    if (std::chrono::steady_clock::now() > deadline) break;
  }
  EXPECT_TRUE(waited);
}

// slotfill fails: the line after "Couldn't create offsets.tmp" says how,
// for reshape and for trackfit alike.
class SlotfillFailure : public testing_support::NativePrograms {};

// reshape and trackfit, each copied beside a slotfill that runs `script`,
// stop at "Creating Temp File" with "Couldn't create offsets.tmp" and `line`
// after it, and leave the folder as it was.
void ExpectSlotfillStop(const std::string& script, const std::string& line) {
  for (const std::string program : {"reshape", "trackfit"}) {
    SCOPED_TRACE(program + ": " + script);
    TempDir bin;
    fs::copy_file(testing_support::ProgramPath(program), bin / program);
    bin.Write("slotfill", "#!/bin/sh\n" + script);
    fs::permissions(bin / "slotfill", fs::perms::owner_all);
    CarFolder folder;
    folder.WriteDefinitions();
    for (const std::string part : {"3do", "trk", "txt"})
      folder.dir.Write("oval." + part, ReadSample("oval." + part));
    const std::vector<std::string> args = program == "reshape"
                                              ? std::vector<std::string>{"out.3do"}
                                              : std::vector<std::string>{"oval", "1.5", "1"};
    const auto before = folder.dir.Files();
    const auto run = RunSplitIn(folder.dir.path(), (bin / program).string(), args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Couldn't create offsets.tmp\n" + line + "\n" + kNotFinished);
    EXPECT_TRUE(run.out.ends_with("Creating Temp File ... ERROR\n")) << run.out;
    EXPECT_EQ(folder.dir.Files(), before);
  }
}

TEST_F(SlotfillFailure, SaysWhatTheStatusMeans) {
  const std::pair<int, std::string> cases[] = {
      {3, "slotfill ended with status 3: a folder of the path is missing"},
      {4, "slotfill ended with status 4: no free file handle"},
      {5,
       "slotfill ended with status 5: access denied or read-only (offsets.tmp, or the "
       "current folder)"},
      {101,
       "slotfill ended with status 101: disk full or short write: the folder has no room "
       "for the 12.8 MB of offsets.tmp"},
      {31, "slotfill ended with status 31: another failure of the system"},
      {7, "slotfill ended with status 7"},
  };
  for (const auto& [status, line] : cases)
    ExpectSlotfillStop("exit " + std::to_string(status) + "\n", line);
}

// slotfill ends with status 0 but leaves no table of 3,200,000 empty
// slots: the run stops before it uses it, says what is wrong, and leaves
// the files as they were (its offsets.tmp removed).
TEST_F(SlotfillFailure, SaysWhatIsWrongWithTheTable) {
  const std::pair<std::string, std::string> cases[] = {
      {"head -c 12800000 /dev/zero > offsets.tmp",
       "offsets.tmp is not empty: slot 0 holds 0, where slotfill leaves every slot -1"},
      {"head -c 12800000 /dev/zero | tr '\\0' '\\377' > offsets.tmp; "
       "printf '\\007' | dd of=offsets.tmp bs=1 seek=12799998 conv=notrunc 2>/dev/null",
       "offsets.tmp is not empty: slot 3199999 holds -16252929, where slotfill leaves every "
       "slot -1"},
      {"printf 'short' > offsets.tmp",
       "offsets.tmp is not a table of 3200000 slots (12800000 bytes)"},
      {"head -c 12800004 /dev/zero | tr '\\0' '\\377' > offsets.tmp",
       "offsets.tmp is not a table of 3200000 slots (12800000 bytes)"},
      {"rm -f offsets.tmp", "slotfill made no offsets.tmp"},
  };
  for (const auto& [script, line] : cases)
    ExpectSlotfillStop(script + "\nexit 0\n", line);
}

// A track named with one of its extensions: the stop says what to type.
TEST(TrackfitHints, NameWithoutExtension) {
  for (const std::string given : {"oval.3do", "oval.TRK", "oval.txt"}) {
    SCOPED_TRACE(given);
    TempDir dir;
    for (const std::string part : {"3do", "trk", "txt"})
      dir.Write("oval." + part, ReadSample("oval." + part));
    const auto run = RunSplitIn(dir.path(), "trackfit", {given, "1.5", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "ERROR: Can't open file: " + given + ".txt\n" + given +
                  ".txt: no such file\nGive the track's name without its extension: trackfit oval "
                  "1.5 1\n\n");
    EXPECT_EQ(dir.ReadBytes("oval.3do"), ReadSample("oval.3do"));
  }
  // A missing track of a plain name gets no hint.
  TempDir dir;
  const auto run = RunSplitIn(dir.path(), "trackfit", {"oval", "1.5", "1"});
  EXPECT_EQ(run.err, "ERROR: Can't open file:     oval.txt\noval.txt: no such file\n\n");
}

}  // namespace
