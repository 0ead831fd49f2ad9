// Runs interrupted by a signal, end to end on the built programs: SIGINT,
// SIGTERM and SIGHUP at many moments of a large trackfit and reshape end
// with 128 + the signal, leave the track whole (old or new) and nothing the
// run made (offsets.tmp, temporary files, <track>.new); a helper whose
// parent is killed stops with it; and SIGKILL while the track is replaced
// is made good by the next run, which says so. SHAPEKIT_SOAK_RUNS sets the
// number of moments (a local soak).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

#include "console/definitions_journal.hpp"
#include "files/files.hpp"
#include "files/track_journal.hpp"
#include "support/fault_run.hpp"
#include "support/large_object.hpp"
#include "support/reshape_run.hpp"
#include "support/run.hpp"
#include "support/unshape_run.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::FaultOptions;
using testing_support::FaultRunResult;
using testing_support::RunWithFaults;
using testing_support::TempDir;

class InterruptedRuns : public testing_support::NativePrograms {};

const std::vector<std::string> kTrackFiles = {"t.3do", "t.trk", "t.txt"};
const std::vector<std::string> kArgs = {"t", "1.5", "1.2"};

using Image = testing_support::FolderImage;

struct TrackCase {
  Image old, rescaled;
  std::chrono::microseconds elapsed{0};
};

// The last line of an interrupted run: what it leaves, on a line of its
// own (the screen's open line ended first).
void ExpectSaysWhatIsLeft(const std::string& output, const std::string& what) {
  const std::string line = "Interrupted: " + what + "\n";
  EXPECT_TRUE(output.ends_with(line)) << output;
  EXPECT_EQ(output.find("Interrupted: "), output.size() - line.size()) << output;
  if (output.size() > line.size()) {
    EXPECT_EQ(output[output.size() - line.size() - 1], '\n');
  }
}

void Put(const TempDir& dir, const Image& image) {
  for (const auto& [name, bytes] : image)
    dir.Write(name, bytes);
}

const TrackCase& Track() {
  static TrackCase made;
  if (made.old.empty()) {
    const auto t = testing_support::kSlowBuild
                       ? testing_support::LargeTrack(10000, 10000, 16000)
                       : testing_support::LargeTrack(100000, 100000, 160000);
    TempDir dir;
    dir.Write("t.3do", t.object);
    dir.Write("t.trk", t.trk);
    dir.Write("t.txt", t.txt);
    made.old = testing_support::ImageOf(dir.path());
    const auto run = RunWithFaults(dir.path(), "trackfit", kArgs, {});
    EXPECT_EQ(run.status, 0) << run.output;
    made.rescaled = testing_support::ImageOf(dir.path());
    made.elapsed = run.elapsed;
  }
  return made;
}

TEST_F(InterruptedRuns, TrackfitCleansUpAfterEachSignal) {
  const TrackCase& c = Track();
  const int moments = testing_support::SoakRuns(8);
  int tried = 0, interrupted = 0, mixed = 0, left = 0;
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (int k = 0; k < moments; ++k) {
      TempDir dir;
      Put(dir, c.old);
      FaultOptions options;
      options.kill_signal = sig;
      options.kill_after = c.elapsed * (k + 1) / (moments + 1);
      const auto run = RunWithFaults(dir.path(), "trackfit", kArgs, options);
      ++tried;
      const auto now = testing_support::ImageOf(dir.path());
      if (run.status != 0) {
        ++interrupted;
        if (run.end_signal == 0) {
          EXPECT_EQ(run.status, 128 + sig) << run.output;
          // A signal before the banner finds no line to say yet.
          if (run.output.find("Trackfit") != std::string::npos) {
            ExpectSaysWhatIsLeft(run.output, now == c.rescaled ? "the track was already rescaled"
                                                               : "the track was left as it was");
          }
        }
      }
      if (now != c.old && now != c.rescaled) ++mixed;
      // Only the track's three files: no offsets.tmp, no t.new, no
      // temporary file, no journal or backup.
      if (dir.Files() != kTrackFiles) ++left;
      EXPECT_EQ(dir.Files(), kTrackFiles) << "signal " << sig << " at " << k;
      EXPECT_TRUE(now == c.old || now == c.rescaled) << "signal " << sig << " at " << k;
    }
  }
  std::printf("[ trackfit signals: %d runs, %d interrupted, %d mixed tracks, %d left files ]\n",
              tried, interrupted, mixed, left);
  EXPECT_GT(interrupted, 0);
}

TEST_F(InterruptedRuns, ReshapeCleansUpAfterEachSignal) {
  static const auto defs =
      testing_support::LargeN1Definitions(testing_support::kSlowBuild ? 20000 : 200000);
  TempDir timing;
  timing.Write("flavor.def", defs.flavor);
  timing.Write("vertex.def", defs.vertex);
  timing.Write("a.3do", std::string("the user's old object"));
  const Image before = testing_support::ImageOf(timing.path());
  const auto clean = RunWithFaults(timing.path(), "reshape", {"a.3do"}, {});
  ASSERT_EQ(clean.status, 0) << clean.output;
  const Image after = testing_support::ImageOf(timing.path());

  const int moments = testing_support::SoakRuns(8);
  int tried = 0, interrupted = 0, left = 0;
  for (const int sig : {SIGINT, SIGTERM}) {
    for (int k = 0; k < moments; ++k) {
      TempDir dir;
      Put(dir, before);
      FaultOptions options;
      options.kill_signal = sig;
      options.kill_after = clean.elapsed * (k + 1) / (moments + 1);
      const auto run = RunWithFaults(dir.path(), "reshape", {"a.3do"}, options);
      ++tried;
      const auto now = testing_support::ImageOf(dir.path());
      // Interrupted, the object is the old one, or the new one when the
      // signal came after it was put in place; nothing else is left. A
      // signal at the very start, before the handlers are set up, ends the
      // program the default way.
      if (run.status != 0) ++interrupted;
      if (run.end_signal != 0) {
        EXPECT_EQ(run.end_signal, sig);
      } else if (run.status != 0) {
        EXPECT_EQ(run.status, 128 + sig) << run.output;
        if (run.output.find("Creating Temp File") != std::string::npos) {
          ExpectSaysWhatIsLeft(
              run.output, now == after ? "a.3do was already in place" : "a.3do was left as it was");
        }
      } else {
        EXPECT_TRUE(now == after);
      }
      EXPECT_TRUE(now == before || now == after) << "signal " << sig << " at " << k;
      if (now != before && now != after) ++left;
    }
  }
  std::printf("[ reshape signals: %d runs, %d interrupted, %d left files ]\n", tried, interrupted,
              left);
  EXPECT_GT(interrupted, 0);
}

// linescale is held up by a stand-in that waits before it starts the real
// one; trackfit alone is killed meanwhile. The helper must not write its
// output (or anything) after its parent died.
TEST_F(InterruptedRuns, AHelperStopsWithItsParent) {
  TempDir bin, dir;
  for (const char* program : {"trackfit", "slotfill"})
    fs::copy_file(testing_support::ProgramPath(program), bin / program);
  const fs::path marker = dir / "linescale-started";
  std::ofstream(bin / "linescale")
      << "#!/bin/sh\n: > '" << marker.string() << "'\nsleep 0.4\nexec '"
      << testing_support::ProgramPath("linescale") << "' \"$@\"\n";
  fs::permissions(bin / "linescale", fs::perms::owner_all);
  Put(dir, Track().old);
  FaultOptions options;
  options.kill_group = false;  // the parent alone
  options.kill_when = [&] { return fs::exists(marker); };
  const auto run = RunWithFaults(dir.path(), (bin / "trackfit").string(), kArgs, options);
  ASSERT_TRUE(run.killed);
  // A parent killed with SIGKILL cannot clean up (its staged files and
  // offsets.tmp stay), but the helper must be gone with it: the stand-in
  // would have started linescale 0.4 s after the marker.
  const auto at_death = dir.Files();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_EQ(dir.Files(), at_death) << "a file was made after trackfit died";
  // The name trackfit made for linescale's output is still empty.
  for (const auto& name : dir.Files()) {
    if (name.rfind("t.txt.", 0) == 0) {
      EXPECT_EQ(dir.Read(name), "") << name;
    }
  }
  EXPECT_TRUE(dir.Read("t.txt") == Track().old[2].second);
}

// The journal's two outcomes, written as trackfit writes it, and a crash
// after the first rename: with every staged file there the change is
// finished; with one missing the old files go back.
TEST_F(InterruptedRuns, AJournalIsFinishedOrUndone) {
  const TrackCase& c = Track();
  struct Case {
    bool drop_staged_txt;
    std::string line;
    const Image* result;
  };
  for (const auto& k :
       {Case{false, "Completed an interrupted trackfit of t\n", &c.rescaled},
        Case{true, "Put back t as it was before an interrupted trackfit\n", &c.old}}) {
    for (const std::string program : {"unshape", "trackfit"}) {
      TempDir dir;
      Put(dir, c.old);
      std::vector<toolkit::StagedReplacement> staged;
      for (const auto& [name, bytes] : c.rescaled) {
        // Staged under the name a run gives its temporary files.
        const std::string path = (dir / (name + ".tmp1-1")).string();
        dir.Write(name + ".tmp1-1", bytes);
        staged.push_back({path, (dir / name).string()});
      }
      auto journal = toolkit::TrackJournal::Begin((dir / "t").string(), staged);
      fs::rename(staged[0].staged, staged[0].target);  // the first rename, then the crash
      if (k.drop_staged_txt) fs::remove(staged[2].staged);

      const std::vector<std::string> args =
          program == "unshape" ? std::vector<std::string>{"t.3do"}
                               : std::vector<std::string>{"t", "not-a-factor", "1"};
      const auto run = RunWithFaults(dir.path(), program, args, {});
      // trackfit refuses the factor, after the recovery.
      EXPECT_EQ(run.output.rfind(k.line, 0), 0u) << run.output;
      for (const auto& [name, bytes] : *k.result)
        EXPECT_TRUE(dir.Read(name) == bytes) << name << " after " << program;
      std::vector<std::string> expected = kTrackFiles;
      if (program == "unshape") expected = {"flavor.def", "t.3do", "t.trk", "t.txt", "vertex.def"};
      EXPECT_EQ(dir.Files(), expected) << program;
    }
  }
}

// Every file and folder of a folder, with the bytes of each file.
std::vector<std::pair<std::string, std::string>> EverythingIn(const fs::path& dir) {
  std::vector<std::pair<std::string, std::string>> all;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    std::string bytes = "(folder)";
    if (!entry.is_directory()) {
      std::ifstream in(entry.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    all.emplace_back(name, std::move(bytes));
  }
  std::sort(all.begin(), all.end());
  return all;
}

// A journal that names anything but the track's own files, or that is not
// whole, is never followed: the run stops with a message that names it and
// says what to do, and not a file of the folder is renamed or removed.
TEST_F(InterruptedRuns, AJournalOfAnyOtherFormIsNotFollowed) {
  const std::string head = "shapekit track journal 1\n";
  const std::string good = "3 0000000000000000 12:t.3do.tmp1-1 5:t.3do 10:t.3do.old0\n";
  struct Case {
    std::string text;
    std::string fault;
  };
  const Case cases[] = {
      {head + "5 0000000000000000 7:car.3do 9:notes.txt 5:t.txt\nend\n",
       "line 2 names notes.txt, which is not a file of the track t"},
      {head + "5 0000000000000000 9:notes.txt 5:t.txt 10:t.txt.old0\nend\n",
       "line 2 names notes.txt, which is no staged file of t.txt"},
      {head + "5 0000000000000000 12:t.txt.tmp1-1 5:t.txt 9:notes.txt\nend\n",
       "line 2 names notes.txt, which is no backup of t.txt"},
      {head + good + "5 0000000000000000 12:t.txt.tmp1-1 1:. 10:t.txt.old0\nend\n",
       "line 3 names ., which is not a file of the track t"},
      {head + "5 0000000000000000 3:..x 2:.. 10:t.txt.old0\nend\n",
       "line 2 names .., which is not a file of the track t"},
      {head + "5 0000000000000000 12:t.txt.tmp1-1 9:sub/t.txt 10:t.txt.old0\nend\n",
       "line 2 names sub/t.txt, which is not a file of the track t"},
      {head + "5 0000000000000000 14:t.txt.tmp1-1/x 5:t.txt 10:t.txt.old0\nend\n",
       "line 2 names t.txt.tmp1-1/x, which is no staged file of t.txt"},
      {head + "5 0000000000000000 10:t.trk.tmp1 5:t.trk 10:t.trk.old0\nend\n",
       "line 2 names t.trk.tmp1, which is no staged file of t.trk"},
      {head + "5 0000000000000000 12:t.trk.tmp1-1 5:t.trk 6:t.trk.\nend\n",
       "line 2 names t.trk., which is no backup of t.trk"},
      // A name of the right form that is a folder.
      {head + "5 0000000000000000 12:t.txt.tmp2-2 5:t.txt 10:t.txt.old0\nend\n",
       "line 2 names t.txt.tmp2-2, which is not a plain file"},
      {head + good + good + "end\n", "line 3 names t.3do a second time"},
      {head + good, "it ends before its \"end\" line"},
      {head + good.substr(0, 30), "line 2 is not a line of a journal"},
      {head + "garbage\nend\n", "line 2 is not a line of a journal"},
      {head + "3 zz 12:t.3do.tmp1-1 5:t.3do 10:t.3do.old0\nend\n",
       "line 2 is not a line of a journal"},
      {head + "end\n", "it names no file"},
      {head + good + "end\nend\n", "there is more after its \"end\" line"},
      {"shapekit track journal 2\n" + good + "end\n",
       "its first line is not \"shapekit track journal 1\""},
      {"", "its first line is not \"shapekit track journal 1\""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    for (const std::string program : {"unshape", "trackfit"}) {
      TempDir dir;
      Put(dir, Track().old);
      dir.Write("car.3do", "a car");
      dir.Write("notes.txt", "notes");
      dir.Write("..x", "dots");
      dir.Write("t.txt.tmp1-1", "staged?");
      dir.Write("t.txt.old0", "backup?");
      dir.Write("t.3do.old0", "backup?");
      fs::create_directory(dir / "t.txt.tmp2-2");
      fs::create_directory(dir / "sub");
      dir.Write("sub/t.txt", "elsewhere");
      dir.Write("t.journal", k.text);
      const auto before = EverythingIn(dir.path());
      const std::vector<std::string> args =
          program == "unshape" ? std::vector<std::string>{"t.3do"} : kArgs;
      const auto run = RunWithFaults(dir.path(), program, args, {});
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_NE(run.output.find("The journal t.journal is not one trackfit writes: " + k.fault +
                                "\nNothing was renamed or deleted. Look at t.journal, and "
                                "remove it if it is not from an interrupted trackfit of t.\n"),
                std::string::npos)
          << program << ": " << run.output;
      EXPECT_EQ(EverythingIn(dir.path()), before) << program;
    }
  }
}

// A journal that is followed but whose change cannot be carried out (the
// old TXT file cannot go back over the folder now in its place) says so,
// naming the journal, on every run until the user has set it right.
TEST_F(InterruptedRuns, AJournalThatCannotBeCarriedOutStopsEveryRun) {
  TempDir dir;
  Put(dir, Track().old);
  dir.Write("t.txt.old0", "old text");
  fs::remove(dir / "t.txt");
  fs::create_directory(dir / "t.txt");
  dir.Write("t.txt/x", "in the way");
  dir.Write("t.journal",
            "shapekit track journal 1\n8 0000000000000000 12:t.txt.tmp1-1 5:t.txt 10:t.txt.old0\n"
            "end\n");
  const auto before = EverythingIn(dir.path());
  for (int run_number = 0; run_number < 2; ++run_number) {
    const auto run = RunWithFaults(dir.path(), "unshape", {"t.3do"}, {});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("The interrupted trackfit of t in t.journal could not be undone: "
                              "t.txt could not be put back\nLook at t.journal and the files it "
                              "names"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(EverythingIn(dir.path()), before);
  }
}

// SIGKILL while the track is replaced (from the moment the journal is
// there), then unshape of the track's object: the track is whole, and the
// line says what was done.
TEST_F(InterruptedRuns, KilledWhileReplacingIsMadeGoodByTheNextRun) {
  const TrackCase& c = Track();
  const int moments = testing_support::SoakRuns(6);
  int tried = 0, recovered = 0, mixed = 0;
  for (int k = 0; k < moments; ++k) {
    TempDir dir;
    Put(dir, c.old);
    FaultOptions options;
    const auto delay = std::chrono::microseconds(k * 150);
    std::optional<std::chrono::steady_clock::time_point> seen;
    options.kill_when = [&] {
      if (!seen && fs::exists(dir / "t.journal")) seen = std::chrono::steady_clock::now();
      return seen && std::chrono::steady_clock::now() - *seen >= delay;
    };
    const auto run = RunWithFaults(dir.path(), "trackfit", kArgs, options);
    ++tried;
    const bool journal = dir.Has("t.journal");
    const auto after = RunWithFaults(dir.path(), "unshape", {"t.3do"}, {});
    EXPECT_EQ(after.status, 0) << after.output;
    if (journal) {
      ++recovered;
      EXPECT_TRUE(after.output.rfind("Completed an interrupted trackfit of t\n", 0) == 0 ||
                  after.output.rfind("Put back t as it was before an interrupted trackfit\n", 0) ==
                      0)
          << after.output;
    }
    Image track;
    for (const auto& entry : testing_support::ImageOf(dir.path())) {
      if (entry.first.rfind("t.", 0) == 0) track.push_back(entry);
    }
    if (track != c.old && track != c.rescaled) ++mixed;
    EXPECT_TRUE(track == c.old || track == c.rescaled) << "moment " << k << ": " << run.output;
    // A run killed with SIGKILL cannot remove its offsets.tmp; the journal,
    // the backups and the staged files are gone after the recovery.
    auto files = dir.Files();
    std::erase(files, "offsets.tmp");
    EXPECT_EQ(files,
              (std::vector<std::string>{"flavor.def", "t.3do", "t.trk", "t.txt", "vertex.def"}));
  }
  std::printf("[ trackfit killed while replacing: %d runs, %d journals made good, %d mixed ]\n",
              tried, recovered, mixed);
}

// A large object and the definition files unshape makes of it, beside the
// user's own pair, which a run replaces whole or not at all.
struct UnshapeCase {
  std::vector<std::uint8_t> object;
  std::string flavor, vertex;
  std::chrono::microseconds elapsed{0};
};

const std::string kUsersFlavor = "the user's flavors";
const std::string kUsersVertex = "the user's vertices";

void PutUnshapeCase(const TempDir& dir, const UnshapeCase& c) {
  dir.Write("big.3do", c.object);
  dir.Write("flavor.def", kUsersFlavor);
  dir.Write("vertex.def", kUsersVertex);
}

const UnshapeCase& Unshape() {
  static UnshapeCase made;
  if (made.object.empty()) {
    const auto defs =
        testing_support::LargeN1Definitions(testing_support::kSlowBuild ? 20000 : 200000);
    made.object = testing_support::ReshapeText(defs.flavor, defs.vertex).bytes;
    const auto text = testing_support::UnshapeBytes(made.object, "big.3do");
    made.flavor = text.flavor;
    made.vertex = text.vertex;
    TempDir dir;
    PutUnshapeCase(dir, made);
    const auto run = RunWithFaults(dir.path(), "unshape", {"big.3do"}, {});
    EXPECT_EQ(run.status, 0) << run.output;
    made.elapsed = run.elapsed;
  }
  return made;
}

// A run of the folder that changes nothing of it after the lock: the
// recovery and the removal of what ended runs left, then a missing input.
FaultRunResult NextRun(const TempDir& dir) {
  return RunWithFaults(dir.path(), "unshape", {"missing.3do"}, {});
}

// The pair as it is: the user's, unshape's, or mixed.
enum class Pair { Users, New, Mixed };
Pair PairIn(const TempDir& dir, const UnshapeCase& c) {
  const std::string flavor = dir.Read("flavor.def"), vertex = dir.Read("vertex.def");
  if (flavor == kUsersFlavor && vertex == kUsersVertex) return Pair::Users;
  if (flavor == c.flavor && vertex == c.vertex) return Pair::New;
  return Pair::Mixed;
}

// SIGKILL at many moments of a large unshape: the pair is the user's or
// the new one, or half replaced with its journal there, which the next run
// completes; no temporary file outlives the next run (where the system
// has files without a name, none is there even before it).
TEST_F(InterruptedRuns, UnshapeKilledAtAnyMomentLeavesNothingThatLasts) {
  const UnshapeCase& c = Unshape();
  const int moments = testing_support::SoakRuns(8);
  int killed = 0, left_at_kill = 0, left_after = 0, mixed = 0, completed = 0;
  for (int k = 0; k < moments; ++k) {
    TempDir dir;
    PutUnshapeCase(dir, c);
    FaultOptions options;
    options.kill_after = c.elapsed * (k + 1) / (moments + 1);
    const auto run = RunWithFaults(dir.path(), "unshape", {"big.3do"}, options);
    if (run.killed && run.end_signal == SIGKILL) ++killed;
    if (!testing_support::LeftoverTemporaries(dir.path()).empty()) ++left_at_kill;
    const bool pending = dir.Has("definitions.pending");
    const auto next = NextRun(dir);
    if (pending) {
      ++completed;
      EXPECT_EQ(next.output.rfind("Completed an interrupted unshape of flavor.def and "
                                  "vertex.def\n",
                                  0),
                0u)
          << next.output;
    }
    if (PairIn(dir, c) == Pair::Mixed) ++mixed;
    EXPECT_NE(PairIn(dir, c), Pair::Mixed) << "moment " << k;
    const auto files = dir.Files();
    if (files != std::vector<std::string>{"big.3do", "flavor.def", "vertex.def"}) ++left_after;
    EXPECT_EQ(files, (std::vector<std::string>{"big.3do", "flavor.def", "vertex.def"}))
        << "moment " << k;
  }
  std::printf(
      "[ unshape killed: %d runs, %d killed, %d with temporary files at the kill, %d "
      "journals completed, %d mixed pairs, %d with files left after the next run ]\n",
      moments, killed, left_at_kill, completed, mixed, left_after);
  EXPECT_GT(killed, 0);
}

// SIGINT, SIGTERM and SIGHUP at many moments of a large unshape: the run
// says what it leaves, and it is so.
TEST_F(InterruptedRuns, UnshapeSaysWhatItLeaves) {
  const UnshapeCase& c = Unshape();
  const int moments = testing_support::SoakRuns(4);
  int interrupted = 0;
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (int k = 0; k < moments; ++k) {
      TempDir dir;
      PutUnshapeCase(dir, c);
      FaultOptions options;
      options.kill_signal = sig;
      options.kill_after = c.elapsed * (k + 1) / (moments + 1);
      const auto run = RunWithFaults(dir.path(), "unshape", {"big.3do"}, options);
      if (run.status != 128 + sig || run.output.find("Unshape") == std::string::npos) continue;
      ++interrupted;
      const Pair pair = PairIn(dir, c);
      EXPECT_NE(pair, Pair::Mixed);
      ExpectSaysWhatIsLeft(run.output, pair == Pair::New
                                           ? "flavor.def and vertex.def were already in place"
                                           : "flavor.def and vertex.def were left as they were");
    }
  }
  EXPECT_GT(interrupted, 0);
}

// A signal while the two files are put in place, as soon as their journal
// is there: it is held until both are in place, so the pair is the new one
// and the run ends with 128 + the signal; SIGKILL there leaves the journal,
// and the next run completes the pair.
TEST_F(InterruptedRuns, ASignalBetweenUnshapesRenamesWaitsForBoth) {
  const UnshapeCase& c = Unshape();
  const int moments = testing_support::SoakRuns(6);
  int caught = 0, completed = 0, mixed = 0;
  for (const int sig : {SIGINT, SIGTERM, SIGKILL}) {
    for (int k = 0; k < moments; ++k) {
      TempDir dir;
      PutUnshapeCase(dir, c);
      FaultOptions options;
      options.kill_signal = sig;
      options.kill_when = [&] { return fs::exists(dir / "definitions.pending"); };
      const auto run = RunWithFaults(dir.path(), "unshape", {"big.3do"}, options);
      if (!run.killed) continue;  // the journal came and went between two looks
      ++caught;
      if (sig == SIGKILL) {
        const bool pending = dir.Has("definitions.pending");
        if (pending) ++completed;
        const auto next = NextRun(dir);
        if (pending) {
          EXPECT_EQ(next.output.rfind("Completed an interrupted unshape of flavor.def and "
                                      "vertex.def\n",
                                      0),
                    0u)
              << next.output;
        }
      } else {
        EXPECT_EQ(run.status, 128 + sig) << run.output;
        ExpectSaysWhatIsLeft(run.output, "flavor.def and vertex.def were already in place");
      }
      if (PairIn(dir, c) != Pair::New) ++mixed;
      EXPECT_EQ(PairIn(dir, c), Pair::New) << "signal " << sig << " at " << k;
      EXPECT_EQ(dir.Files(), (std::vector<std::string>{"big.3do", "flavor.def", "vertex.def"}));
    }
  }
  std::printf(
      "[ signals between unshape's renames: %d runs, %d caught there, %d journals "
      "completed by the next run, %d not the new pair ]\n",
      3 * moments, caught, completed, mixed);
  EXPECT_GT(caught, 0);
}

// SIGKILL at many moments of a large trackfit, then the next run: the
// temporary files of the killed run are gone once the next run has locked
// the folder, and the track is whole.
TEST_F(InterruptedRuns, TrackfitKilledLeavesNoTemporaryFileAfterTheNextRun) {
  const TrackCase& c = Track();
  const int moments = testing_support::SoakRuns(8);
  int killed = 0, left_at_kill = 0, left_after = 0, mixed = 0;
  for (int k = 0; k < moments; ++k) {
    TempDir dir;
    Put(dir, c.old);
    FaultOptions options;
    options.kill_after = c.elapsed * (k + 1) / (moments + 1);
    const auto run = RunWithFaults(dir.path(), "trackfit", kArgs, options);
    if (run.killed) ++killed;
    if (!testing_support::LeftoverTemporaries(dir.path()).empty()) ++left_at_kill;
    // The recovery, then the factor is refused.
    RunWithFaults(dir.path(), "trackfit", {"t", "not-a-factor", "1"}, {});
    const auto left = testing_support::LeftoverTemporaries(dir.path());
    if (!left.empty()) ++left_after;
    EXPECT_EQ(left, std::vector<std::string>{}) << "moment " << k;
    const auto now = testing_support::ImageOf(dir.path());
    Image track;
    for (const auto& entry : now)
      if (entry.first == "t.3do" || entry.first == "t.trk" || entry.first == "t.txt")
        track.push_back(entry);
    if (track != c.old && track != c.rescaled) ++mixed;
    EXPECT_TRUE(track == c.old || track == c.rescaled) << "moment " << k;
  }
  std::printf(
      "[ trackfit killed: %d runs, %d killed, %d with temporary files at the kill, %d "
      "after the next run, %d mixed tracks ]\n",
      moments, killed, left_at_kill, left_after, mixed);
}

// The process id of a process that has ended.
long long EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// Temporary files with names (where the system has no files without one)
// left by runs that were killed: the next run of the folder removes those
// of its own name form whose run is gone, and nothing else.
TEST_F(InterruptedRuns, TheNextRunRemovesOnlyTheTemporaryFilesOfEndedRuns) {
  const std::string dead = std::to_string(EndedProcess());
  const std::string alive = std::to_string(getpid());
  TempDir dir;
  const std::vector<std::string> removed = {
      "flavor.def.tmp" + dead + "-1",
      "vertex.def.tmp" + dead + "-22",
      "t.3do.tmp" + dead + "-3",
      "t.trk.tmp" + dead + "-4",
      "T.TXT.tmp" + dead + "-5",
      "t.journal.tmp" + dead + "-6",
      "definitions.pending.tmp" + dead + "-7",
      "car.svg.tmp" + dead + "-8",
  };
  const std::vector<std::string> kept_files = {
      "notes.tmp" + dead + "-1",        // not a file of the programs
      "flavor.def.tmp" + alive + "-2",  // its run is still going
      "flavor.def.tmp" + dead + "-x",   // not of the form
      "flavor.def.tmp" + dead,          // not of the form
      "u.3do.tmp" + dead + "-3",        // the journal of u may need it
      "u.journal",
  };
  for (const auto& name : removed)
    dir.Write(name, std::string("left"));
  for (const auto& name : kept_files)
    dir.Write(name, std::string("kept"));
  fs::create_directory(dir / ("vertex.def.tmp" + dead + "-9"));
  fs::create_symlink("flavor.def", dir / ("flavor.def.tmp" + dead + "-10"));
  auto expected = kept_files;
  expected.push_back("vertex.def.tmp" + dead + "-9");
  expected.push_back("flavor.def.tmp" + dead + "-10");
  std::sort(expected.begin(), expected.end());

  const auto run = NextRun(dir);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(dir.Files(), expected);
  for (const auto& name : kept_files)
    EXPECT_EQ(dir.Read(name), "kept") << name;
}

// The journal of the definition files as unshape leaves it when it is
// killed between or before its two renames, and journals it did not
// write: the next run completes the pair, says that it is broken (reshape
// then stops, unshape goes on and writes both), or stops at a journal of
// another form, changing nothing.
TEST_F(InterruptedRuns, TheDefinitionsJournalIsCompletedOrSaidToBeBroken) {
  const std::string car = std::string(SHAPEKIT_SOURCE_DIR) + "/samples/car.3do";
  const auto alone = testing_support::UnshapeBytes(
      [&] {
        std::ifstream in(car, std::ios::binary);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
      }(),
      "car.3do");
  const std::string dead = std::to_string(EndedProcess());
  const std::string staged_flavor = "flavor.def.tmp" + dead + "-1";
  const std::string staged_vertex = "vertex.def.tmp" + dead + "-2";
  const auto journal_of = [&](const std::string& flavor_name, const std::string& vertex_name) {
    return "shapekit definitions journal 1\n" + std::to_string(alone.flavor.size()) + " " +
           flavor_name + "\n" + std::to_string(alone.vertex.size()) + " " + vertex_name + "\nend\n";
  };
  // The folder as a kill leaves it: the journal, and the staged files not
  // yet renamed (`renamed` of them were).
  const auto killed_after = [&](const TempDir& dir, int renamed) {
    fs::copy_file(car, dir / "car.3do");
    dir.Write("flavor.def", renamed >= 1 ? alone.flavor : kUsersFlavor);
    dir.Write("vertex.def", renamed >= 2 ? alone.vertex : kUsersVertex);
    if (renamed < 1) dir.Write(staged_flavor, alone.flavor);
    if (renamed < 2) dir.Write(staged_vertex, alone.vertex);
    dir.Write("definitions.pending", journal_of(staged_flavor, staged_vertex));
  };
  const std::vector<std::string> pair = {"car.3do", "flavor.def", "vertex.def"};
  for (const int renamed : {0, 1, 2}) {
    SCOPED_TRACE(renamed);
    TempDir dir;
    killed_after(dir, renamed);
    const auto run = NextRun(dir);
    EXPECT_EQ(
        run.output.rfind("Completed an interrupted unshape of flavor.def and vertex.def\n", 0), 0u)
        << run.output;
    EXPECT_EQ(dir.Files(), pair);
    EXPECT_EQ(dir.Read("flavor.def"), alone.flavor);
    EXPECT_EQ(dir.Read("vertex.def"), alone.vertex);
  }
  const std::string broken =
      "flavor.def and vertex.def are not a pair: an unshape was interrupted while it put them in "
      "place (see definitions.pending); run unshape again\n";
  {
    SCOPED_TRACE("the second rename failed: reshape stops");
    TempDir dir;
    killed_after(dir, 1);
    fs::remove(dir / staged_vertex);
    const auto before = testing_support::ImageOf(dir.path());
    const auto run = RunWithFaults(dir.path(), "reshape", {"car.3do"}, {});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(broken), std::string::npos) << run.output;
    EXPECT_TRUE(testing_support::ImageOf(dir.path()) == before);
  }
  {
    SCOPED_TRACE("the second rename failed: unshape says so and writes both");
    TempDir dir;
    killed_after(dir, 1);
    fs::remove(dir / staged_vertex);
    const auto run = RunWithFaults(dir.path(), "unshape", {"car.3do"}, {});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.rfind(broken, 0), 0u) << run.output;
    EXPECT_EQ(dir.Files(), pair);
    EXPECT_EQ(dir.Read("vertex.def"), alone.vertex);
  }
  for (const auto& text :
       {std::string("garbage\n"), journal_of("notes.txt", staged_vertex),
        journal_of(staged_vertex, staged_flavor), journal_of("../" + staged_flavor, staged_vertex),
        journal_of(staged_flavor, staged_vertex) + "more\n"}) {
    SCOPED_TRACE(text);
    TempDir dir;
    killed_after(dir, 0);
    dir.Write("notes.txt", std::string("the user's notes"));
    dir.Write("definitions.pending", text);
    const auto before = testing_support::ImageOf(dir.path());
    const auto run = RunWithFaults(dir.path(), "unshape", {"car.3do"}, {});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("definitions.pending is not a journal of unshape: look at it, and "
                              "remove it\n"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(testing_support::ImageOf(dir.path()) == before);
  }
}

}  // namespace
