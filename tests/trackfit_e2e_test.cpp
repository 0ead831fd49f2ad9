// The built trackfit, run in a temporary folder on the sample track with
// slotfill and linescale beside it: the screen, the three rescaled files,
// and runs that fail, each of which must leave the track as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "binary/binary_reader.hpp"
#include "console/screen.hpp"
#include "console/steps.hpp"
#include "ids/id_table.hpp"
#include "linescale/line_scaler.hpp"
#include "readers/n1_reader.hpp"
#include "rescale/object_round_trip.hpp"
#include "rescale/trk_walk.hpp"
#include "support/banner.hpp"
#include "support/fixture.hpp"
#include "support/oval_track.hpp"
#include "support/run.hpp"
#include "trackfit/driver.hpp"

namespace {

using testing_support::RunIn;
using testing_support::TempDir;
using testing_support::TrackFixture;

const std::string kRule = std::string(78, '-') + "\n";

std::string Banner() {
  return testing_support::BannerText("Trackfit v2.0");
}

// The screen of a run up to the step that stops, in the log form.
const std::string kUpToTrk =
    "Checking Files ... DONE\n"
    "Reading Header ... DONE\n"
    "Reading Flavors ... DONE\n"
    "Reading Vertices ... DONE\n" +
    kRule +
    "Creating Temp File ... DONE\n"
    "Creating Header ... DONE\n"
    "Updating Vertices ... DONE\n"
    "Updating Flavors ... DONE\n"
    "Updating Header ... DONE\n" +
    kRule;

std::string Stopped(const std::string& message) {
  return "ERROR\n" + message + "\n" + kRule + "Couldn't finish conversion\n\n";
}

// A folder holding the track, which checks after a failed run that the
// track is exactly as it was and that nothing else was left.
struct TrackFolder {
  TempDir dir;
  TrackFixture track = testing_support::BuildOvalTrack();
  TrackFolder() { Write(); }
  void Write() const {
    dir.Write("oval.3do", track.object);
    dir.Write("oval.trk", track.trk);
    dir.Write("oval.txt", track.txt);
  }
  void ExpectUnchanged(const std::string& context) const {
    EXPECT_EQ(dir.ReadBytes("oval.3do"), track.object) << context;
    EXPECT_EQ(dir.ReadBytes("oval.trk"), track.trk) << context;
    EXPECT_EQ(dir.Read("oval.txt"), track.txt) << context;
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"oval.3do", "oval.trk", "oval.txt"}))
        << context;
  }
};

// What the three files become, computed by the libraries in memory.
TrackFixture Expected(const TrackFixture& in, float shrink, float elevation) {
  toolkit::NoSteps steps;
  const toolkit::BinaryReader reader(in.object);
  const auto marked =
      rescale::SearchF11(in.object, readers::N1RecordBase(reader.Size(), reader.LongAt(0)));
  const auto texts = rescale::PrintScaledTexts(steps, in.object, "oval.3do", {shrink, elevation});
  auto table = ids::IdTable::InMemory();
  return {rescale::BuildObjectFromTexts(steps, texts, "oval.3do", table, marked, shrink),
          rescale::RescaleTrk(in.trk, {shrink, elevation}),
          linescale::ScaleNumbers(in.txt, shrink, "oval.txt")};
}

// A folder of programs: copies of the named built programs, and PATH set to
// it alone while the object lives, so that nothing else is found.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::vector<std::string>& programs) {
    for (const auto& p : programs) {
      const std::filesystem::path built = testing_support::ProgramPath(p);
      std::filesystem::copy_file(built, dir_ / built.filename());  // p, or p.exe
    }
    const char* path = std::getenv("PATH");
    old_path_ = path != nullptr ? path : "";
    setenv("PATH", dir_.path().c_str(), 1);
  }
  ~ProgramFolder() { setenv("PATH", old_path_.c_str(), 1); }
  std::string operator/(const std::string& name) const { return (dir_ / name).string(); }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  std::string old_path_;
};

TEST(TrackfitProgram, RescalesTheWholeTrack) {
  TrackFolder folder;
  // Definition files of the user's own work on another object stay as they are.
  folder.dir.Write("flavor.def", std::string("my flavors"));
  folder.dir.Write("vertex.def", std::string("my vertices"));
  const auto run = RunIn(folder.dir.path(), "trackfit", {"oval", "1.5", "1.2"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, Banner() + kUpToTrk +
                            "Updating TRK file ... DONE\n"
                            "Updating TXT File ... DONE\n"
                            "Deleting Files ... DONE\n"
                            "Kept without rescaling: F03 x 1\n" +
                            kRule + "The track was modified\n\n");
  const auto expected = Expected(folder.track, 1.5f, 1.2f);
  EXPECT_EQ(folder.dir.ReadBytes("oval.3do"), expected.object);
  EXPECT_EQ(folder.dir.ReadBytes("oval.trk"), expected.trk);
  EXPECT_EQ(folder.dir.Read("oval.txt"),
            "Oval: a small sample track\r\n"
            "length 54000\r\n"
            "width 1200.0\r\n"
            "pit_lane 3600 -600\r\n");
  // The object grew by its two lengthened lists: 8 and 2 more entries.
  EXPECT_EQ(expected.object.size(), folder.track.object.size() + 4 * 10);
  EXPECT_EQ(folder.dir.Read("flavor.def"), "my flavors");
  EXPECT_EQ(folder.dir.Read("vertex.def"), "my vertices");
  EXPECT_EQ(folder.dir.Files(), (std::vector<std::string>{"flavor.def", "oval.3do", "oval.trk",
                                                          "oval.txt", "vertex.def"}));
}

// A track whose object ends in an F13 (the root): its chain runs to the end
// of the file, and it comes back as it was, unscaled, still the root.
TEST(TrackfitProgram, ObjectEndingInAnF13) {
  TrackFolder folder;
  auto& object = folder.track.object;
  const toolkit::BinaryReader reader(object);
  const std::int32_t area = reader.LongAt(0);
  const std::int32_t old_root = reader.LongAt(4);
  testing_support::Bytes chain;
  chain.L(0x8000000D).Ls({old_root, 77, old_root});
  object.insert(object.end(), chain.bytes().begin(), chain.bytes().end());
  testing_support::Bytes header;
  header.L(area + static_cast<std::int32_t>(chain.size())).L(area);
  std::copy(header.bytes().begin(), header.bytes().end(), object.begin());
  folder.Write();
  for (const auto& [shrink, elevation] : {std::pair{1.0f, 1.0f}, std::pair{1.5f, 1.2f}}) {
    SCOPED_TRACE(shrink);
    const auto before = folder.dir.ReadBytes("oval.3do");
    const auto run =
        RunIn(folder.dir.path(), "trackfit",
              {"oval", trackfit::FactorArgument(shrink), trackfit::FactorArgument(elevation)});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Kept without rescaling: F03 x 1, F13 x 1\n"), std::string::npos)
        << run.output;
    const auto after = folder.dir.ReadBytes("oval.3do");
    const TrackFixture in{before, folder.track.trk, folder.track.txt};
    EXPECT_EQ(after, Expected(in, shrink, elevation).object);
    ASSERT_GE(after.size(), chain.size());
    const toolkit::BinaryReader out(after);
    // The chain's value is kept, and the F13 is the root.
    EXPECT_EQ(out.LongAt(static_cast<std::int64_t>(after.size()) - 8), 77);
    EXPECT_EQ(out.LongAt(4) + static_cast<std::int64_t>(after.size()) - out.LongAt(0),
              static_cast<std::int64_t>(after.size() - chain.size()));
  }
}

TEST(TrackfitProgram, CommandLineErrors) {
  TrackFolder folder;
  const std::string usage =
      "     trackfit <track name> <shrink factor> <elevation factor>\n"
      "Try \"trackfit --help\" for more.\n";
  struct Case {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {{"oval", "1.5"}, "Syntax error:\n" + usage + "\n"},
      {{"oval"}, "Syntax error:\n" + usage + "\n"},
      {{"oval", "1.5", "1.2", "x"}, "Syntax error:\n" + usage + "\n"},
      {{"oval", "abc", "1.2"},
       "Syntax error:\nThe shrink factor is not a number: \"abc\"\n" + usage + "\n"},
      {{"oval", "1,5", "1.2"},
       "Syntax error:\nThe shrink factor is not a number: \"1,5\"\n" + usage + "\n"},
      {{"oval", "1.5", ""},
       "Syntax error:\nThe elevation factor is not a number: \"\"\n" + usage + "\n"},
      {{"oval", "1e39", "1"},
       "Syntax error:\nThe shrink factor is too large (a factor is at most 3.4e38): \"1e39\"\n" +
           usage + "\n"},
      {{"oval", "1", "-1e400"},
       "Syntax error:\nThe elevation factor is too large (a factor is at most 3.4e38): "
       "\"-1e400\"\n" +
           usage + "\n"},
      {{"oval", "1", "1e-400"},
       "Syntax error:\nThe elevation factor is too small to be read: \"1e-400\"\n" + usage + "\n"},
  };
  for (const auto& c : cases) {
    const auto run = RunIn(folder.dir.path(), "trackfit", c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, Banner() + c.output);
    folder.ExpectUnchanged(c.output);
  }
}

// Every failing run: its screen, exit status 1, and the track untouched
// with nothing left beside it.
TEST(TrackfitProgram, FailuresLeaveTheTrackAsItWas) {
  const std::string read =
      "Checking Files ... DONE\n"
      "Reading Header ... DONE\n"
      "Reading Flavors ... DONE\n"
      "Reading Vertices ... ";
  struct Case {
    const char* name;
    void (*damage)(TrackFixture&);
    std::string screen;  // after the banner
  } cases[] = {
      {"3DO value overflows",
       [](TrackFixture& t) { t.object[36 + 3] = 0x70; },  // x of the first V01
       read + Stopped("Value 1879053392 at 36 does not fit 32 bits when scaled\n"
                      "byte 36 of oval.3do")},
      {"TRK counts past its end", [](TrackFixture& t) { t.trk.resize(t.trk.size() - 8); },
       kUpToTrk + "Updating TRK file ... " +
           Stopped("Unexpected end of file in TRK segment record at 572")},
      {"TRK value overflows", [](TrackFixture& t) { t.trk[8 + 3] = 0x70; },
       kUpToTrk + "Updating TRK file ... " +
           Stopped("Value 1879084192 at 8 does not fit 32 bits when scaled\nbyte 8 of oval.trk")},
      {"linescale fails", [](TrackFixture& t) { t.txt += "big 2000000000\r\n"; },
       kUpToTrk + "Updating TRK file ... DONE\nUpdating TXT File ... " +
           "linescale: Number 2000000000 on line 5 of oval.txt does not fit 32 bits when "
           "scaled\n" +
           Stopped("linescale could not rescale oval.txt (exit status 1)")},
  };
  for (const auto& c : cases) {
    TrackFolder folder;
    c.damage(folder.track);
    folder.Write();
    const auto run = RunIn(folder.dir.path(), "trackfit", {"oval", "1.5", "1.2"});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.output, Banner() + c.screen) << c.name;
    folder.ExpectUnchanged(c.name);
  }
}

TEST(TrackfitProgram, MissingFileOfTheSet) {
  for (const std::string missing : {"oval.txt", "oval.3do", "oval.trk"}) {
    TrackFolder folder;
    std::filesystem::remove(folder.dir / missing);
    const auto run = RunIn(folder.dir.path(), "trackfit", {"oval", "1.5", "1.2"});
    EXPECT_EQ(run.status, 1);
    std::string name = missing;
    name.insert(0, 12 - name.size(), ' ');
    // The step's ERROR mark on standard output, the message on standard
    // error, with its reason.
    EXPECT_EQ(run.output, Banner() + "Checking Files ... ERROR\nERROR: Can't open file: " + name +
                              "\n" + missing + ": no such file\n\n");
    for (const std::string kept : {"oval.txt", "oval.3do", "oval.trk"}) {
      if (kept != missing) {
        EXPECT_TRUE(folder.dir.Has(kept));
      }
    }
    EXPECT_EQ(folder.dir.Files().size(), 2u);
  }
}

// The cases that need permissions to hold (not for root): a file of the
// set that is read-only, and a track in a folder that takes no new file, so
// that neither its finished files nor linescale's output can be put there.
TEST(TrackfitProgram, FilesAndFoldersThatCannotBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  {
    TrackFolder folder;
    std::filesystem::permissions(folder.dir / "oval.trk", std::filesystem::perms::owner_read);
    const auto run = RunIn(folder.dir.path(), "trackfit", {"oval", "1.5", "1.2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, Banner() +
                              "Checking Files ... ERROR\nERROR: Can't open file:     oval.trk\n"
                              "oval.trk: read-only\n\n");
    folder.ExpectUnchanged("read-only TRK file");
  }
  {
    TempDir dir;
    std::filesystem::create_directory(dir / "ro");
    const auto track = testing_support::BuildOvalTrack();
    dir.Write("ro/oval.3do", track.object);
    dir.Write("ro/oval.trk", track.trk);
    dir.Write("ro/oval.txt", track.txt);
    std::filesystem::permissions(
        dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto run = RunIn(dir.path(), "trackfit", {"ro/oval", "1.5", "1.2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.output.ends_with("Updating TRK file ... ERROR\nERROR: Can't open file:  ro/oval.3do\n"
                             "ro/oval.3do: permission denied\n\n"))
        << run.output;
    EXPECT_EQ(dir.ReadBytes("ro/oval.3do"), track.object);
    EXPECT_EQ(dir.ReadBytes("ro/oval.trk"), track.trk);
    EXPECT_EQ(dir.Read("ro/oval.txt"), track.txt);
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"ro"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "ro"), {}), 3);
  }
}

// slotfill or linescale missing: trackfit is run from a folder that holds
// only the other programs, with PATH pointing there alone.
TEST(TrackfitProgram, MissingHelperPrograms) {
  struct Case {
    std::vector<std::string> programs;
    std::string tail;  // "<trackfit>" stands for the path of the trackfit that ran
  } cases[] = {
      {{"trackfit", "linescale"},
       "Reading Vertices ... DONE\n" + kRule + "Creating Temp File ... " +
           Stopped("Couldn't create offsets.tmp\n"
                   "slotfill was not found beside <trackfit> or on PATH")},
      {{"trackfit", "slotfill"},
       "Updating TRK file ... DONE\nUpdating TXT File ... " + Stopped("Couldn't start linescale")},
  };
  for (const auto& c : cases) {
    TrackFolder folder;
    const ProgramFolder bin(c.programs);
    const std::string trackfit = testing_support::ProgramPath(bin / "trackfit");
    const auto run = RunIn(folder.dir.path(), trackfit, {"oval", "2", "1"});
    EXPECT_EQ(run.status, 1);
    std::string tail = c.tail;
    if (const auto at = tail.find("<trackfit>"); at != std::string::npos) {
      if (testing_support::ForeignPrograms()) {
        tail = tail.substr(tail.find(" or on PATH"));  // a Windows path
      } else {
        tail.replace(at, 10, trackfit);
      }
    }
    EXPECT_TRUE(run.output.ends_with(tail)) << run.output;
    folder.ExpectUnchanged(tail);
  }
}

// The command line linescale gets: "--" and the three arguments as they are, one
// argv entry each (no shell: the track name's blanks and operators are
// just characters), the factor with six decimals.
TEST(TrackfitProgram, LinescaleArguments) {
  if (testing_support::ForeignPrograms()) GTEST_SKIP() << "linescale is faked by a shell script";
  TempDir dir;
  const std::string track = "my oval;$(x)";
  const auto fixture = testing_support::BuildOvalTrack();
  dir.Write(track + ".3do", fixture.object);
  dir.Write(track + ".trk", fixture.trk);
  dir.Write(track + ".txt", fixture.txt);
  std::string sevens;  // what the stand-in makes of the TXT file
  for (std::size_t i = 0; i < fixture.txt.size(); ++i) {
    if (fixture.txt[i] < '0' || fixture.txt[i] > '9') {
      sevens += fixture.txt[i];
    } else if (i == 0 || fixture.txt[i - 1] < '0' || fixture.txt[i - 1] > '9') {
      sevens += '7';
    }
  }
  const ProgramFolder bin({"trackfit", "slotfill"});
  bin.dir().Write("linescale", std::string("#!/bin/sh\nprintf '%s\\n' \"$@\" > args.log\n"
                                           "/bin/sed 's/[0-9][0-9]*/7/g' \"$2\" > \"$3\"\n"));
  std::filesystem::permissions(bin / "linescale", std::filesystem::perms::owner_all);
  for (const auto& [factor, text] :
       {std::pair{"1.5", "1.500000"}, {"0.9", "0.900000"}, {"-2", "-2.000000"}}) {
    const auto run = RunIn(dir.path(), bin / "trackfit", {track, factor, "1"});
    EXPECT_EQ(run.status, 0) << run.output;
    // The output goes to a name of the run's own beside the TXT file.
    const std::string args = dir.Read("args.log");
    const std::string out = track + ".txt.tmp";
    EXPECT_EQ(args.rfind("--\n" + track + ".txt\n" + out, 0), 0u) << args;
    EXPECT_TRUE(args.ends_with("\n" + std::string(text) + "\n")) << args;
    EXPECT_EQ(std::count(args.begin(), args.end(), '\n'), 4) << args;
    EXPECT_EQ(dir.Read(track + ".txt"), sevens);
  }
  EXPECT_EQ(dir.Files(),
            (std::vector<std::string>{"args.log", track + ".3do", track + ".trk", track + ".txt"}));
}

// The last rename fails (here: oval.txt was made a folder while linescale
// ran): the object and the TRK file, already replaced, get their old
// content back.
TEST(TrackfitProgram, FailedReplacementPutsTheOldFilesBack) {
  if (testing_support::ForeignPrograms()) GTEST_SKIP() << "linescale is faked by a shell script";
  TrackFolder folder;
  const ProgramFolder bin({"trackfit", "slotfill"});
  bin.dir().Write("linescale",
                  std::string("#!/bin/sh\n/bin/cat \"$2\" > \"$3\"\n"
                              "/bin/rm \"$2\" && /bin/mkdir \"$2\" && : > \"$2/x\"\n"));
  std::filesystem::permissions(bin / "linescale", std::filesystem::perms::owner_all);
  const auto run = RunIn(folder.dir.path(), bin / "trackfit", {"oval", "2", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(
      run.output.ends_with("Updating TXT File ... ERROR\nERROR: Can't write file:     oval.txt\n"
                           "oval.txt: a folder, not a file\n\n"))
      << run.output;
  EXPECT_EQ(folder.dir.ReadBytes("oval.3do"), folder.track.object);
  EXPECT_EQ(folder.dir.ReadBytes("oval.trk"), folder.track.trk);
  EXPECT_EQ(folder.dir.Files(), (std::vector<std::string>{"oval.3do", "oval.trk", "oval.txt"}));
}

// A run killed while linescale works: the track's files are still the old
// ones (the finished new files wait beside them under temporary names).
TEST(TrackfitProgram, KilledHalfWayLeavesTheTrack) {
  if (testing_support::ForeignPrograms()) GTEST_SKIP() << "linescale is faked by a shell script";
  TrackFolder folder;
  const ProgramFolder bin({"trackfit", "slotfill"});
  bin.dir().Write("linescale", std::string("#!/bin/sh\nkill -9 $PPID\n"));
  std::filesystem::permissions(bin / "linescale", std::filesystem::perms::owner_all);
  const auto run = RunIn(folder.dir.path(), bin / "trackfit", {"oval", "2", "1"});
  EXPECT_EQ(run.status, -1);
  EXPECT_EQ(folder.dir.ReadBytes("oval.3do"), folder.track.object);
  EXPECT_EQ(folder.dir.ReadBytes("oval.trk"), folder.track.trk);
  EXPECT_EQ(folder.dir.Read("oval.txt"), folder.track.txt);
}

}  // namespace
