// Runs interrupted by a signal, end to end on the built programs: SIGINT,
// SIGTERM and SIGHUP at many moments of a large trackfit and reshape end
// with 128 + the signal, leave the track whole (old or new) and nothing the
// run made (offsets.tmp, temporary files, <track>.new); a helper whose
// parent is killed stops with it; and SIGKILL while the track is replaced
// is made good by the next run, which says so. SHAPEKIT_SOAK_RUNS sets the
// number of moments (a local soak).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "files/files.hpp"
#include "files/track_journal.hpp"
#include "support/fault_run.hpp"
#include "support/large_object.hpp"
#include "support/reshape_run.hpp"
#include "support/run.hpp"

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
// one; trackfit alone is killed meanwhile. The helper must not write
// <track>.new (or anything) after its parent died.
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
  for (const auto& name : dir.Files())
    EXPECT_NE(name.rfind("t.new", 0), 0u) << name << " was written after trackfit died";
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
        const std::string path = (dir / (name + ".staged")).string();
        dir.Write(name + ".staged", bytes);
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

}  // namespace
