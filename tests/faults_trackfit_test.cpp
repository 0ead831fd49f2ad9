// trackfit under faults of the machine, end to end on the built programs: a
// disk that fills up while each of the track's files is written, read-only
// folders and files, slotfill or linescale missing or failing, and kills at
// many points of a run on a large track. After every run each file of the
// track is byte for byte the old one or the complete new one; after every
// stop all three are the old ones and nothing the run made is left.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "support/fault_run.hpp"
#include "support/large_object.hpp"
#include "support/oval_track.hpp"
#include "support/run.hpp"

namespace {

class TrackfitFaults : public testing_support::NativePrograms {};

namespace fs = std::filesystem;
using testing_support::FaultOptions;
using testing_support::FaultRunResult;
using testing_support::ImageOf;
using testing_support::LeftoverTemporaries;
using testing_support::RunWithFaults;
using testing_support::TempDir;
using testing_support::TrackFixture;

constexpr std::uint64_t kSlotFileSize = 12800000;

std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A track's three files as text, and what a clean run makes of them.
struct Track {
  std::string object, trk, txt;
};

struct Case {
  Track old;
  Track rescaled;
};

Track ReadTrack(const TempDir& dir, const std::string& name = "t") {
  return {dir.Read(name + ".3do"), dir.Read(name + ".trk"), dir.Read(name + ".txt")};
}

bool operator==(const Track& a, const Track& b) {
  return a.object == b.object && a.trk == b.trk && a.txt == b.txt;
}

// The track in the folder, every file and the folder open to every user.
void Prepare(const TempDir& dir, const Track& track) {
  testing_support::OpenToAll(dir.path());
  for (const auto& [name, text] :
       {std::pair{"t.3do", track.object}, {"t.trk", track.trk}, {"t.txt", track.txt}}) {
    dir.Write(name, text);
    testing_support::OpenToAll(dir / name);
  }
}

const std::vector<std::string> kArgs = {"t", "1.5", "1.2"};

// The tracks are made, and rescaled once by a clean run, only once. The
// medium one's files are of growing size (3DO < TRK < TXT).
const Case& TrackOf(const std::string& which) {
  static std::map<std::string, Case> made;
  auto [at, fresh] = made.try_emplace(which);
  if (fresh) {
    TrackFixture t = which == "medium" ? testing_support::kSlowBuild
                                             ? testing_support::LargeTrack(10000, 10000, 16000)
                                             : testing_support::LargeTrack(100000, 100000, 160000)
                                       : testing_support::BuildOvalTrack();
    at->second.old = {AsText(t.object), AsText(t.trk), t.txt};
    TempDir dir;
    Prepare(dir, at->second.old);
    const auto run = RunWithFaults(dir.path(), "trackfit", kArgs, {});
    EXPECT_EQ(run.status, 0) << run.output;
    at->second.rescaled = ReadTrack(dir);
  }
  return at->second;
}

// After a stop: the old track, and nothing else in the folder.
void ExpectStoppedCleanly(const TempDir& dir, const Track& old, const FaultRunResult& run,
                          const std::string& message) {
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("The track was modified"), std::string::npos);
  EXPECT_TRUE(ReadTrack(dir) == old) << "the track was changed";
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"t.3do", "t.trk", "t.txt"}));
}

struct DiskCase {
  const char* name;
  std::uint64_t limit;      // bytes any one file may hold
  bool slotfill_unlimited;  // offsets.tmp is written whatever the limit
  std::string message;      // empty: the run succeeds
};

// "ERROR: Can't write file: " and the name right-aligned in 12 columns.
std::string CantWriteLine(const std::string& name) {
  return "ERROR: Can't write file: " + std::string(12 - name.size(), ' ') + name;
}

// A limit that stops slotfill, then, with a stand-in slotfill that lifts
// the limit for itself, limits that stop each of the track's files in the
// order they are written: the 3DO file, the TRK file, then linescale's TXT
// file (the track's files are of growing size).
TEST_F(TrackfitFaults, DiskFullWhileEachFileIsWritten) {
  const Case& c = TrackOf("medium");
  const std::uint64_t object = c.rescaled.object.size(), trk = c.rescaled.trk.size(),
                      txt = c.rescaled.txt.size();
  ASSERT_LT(object, trk);
  ASSERT_LT(trk, txt);
  const std::string linescale = "linescale could not rescale t.txt (exit status 1)";
  const DiskCase cases[] = {
      {"nothing fits", 0, false, "Couldn't create offsets.tmp"},
      {"offsets.tmp one byte short", kSlotFileSize - 1, false, "Couldn't create offsets.tmp"},
      {"the 3DO file's first byte", 0, true, CantWriteLine("t.3do")},
      {"the 3DO file one byte short", object - 1, true, CantWriteLine("t.3do")},
      {"the TRK file", object, true, CantWriteLine("t.trk")},
      {"the TRK file one byte short", trk - 1, true, CantWriteLine("t.trk")},
      {"the TXT file", trk, true, linescale},
      {"the TXT file one byte short", txt - 1, true, linescale},
      {"everything fits", txt, true, ""},
  };
  for (const auto& d : cases) {
    SCOPED_TRACE(d.name);
    TempDir bin, dir;
    std::string program = "trackfit";
    FaultOptions options;
    if (d.slotfill_unlimited) {
      testing_support::CopyWithUnlimitedSlotfill(bin.path(), {"trackfit", "linescale"});
      program = (bin / "trackfit").string();
      options.path = "";
    }
    Prepare(dir, c.old);
    options.file_size_limit = d.limit;
    const auto run = RunWithFaults(dir.path(), program, kArgs, options);
    if (d.message.empty()) {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_TRUE(ReadTrack(dir) == c.rescaled);
      EXPECT_EQ(dir.Files(), (std::vector<std::string>{"t.3do", "t.trk", "t.txt"}));
    } else {
      ExpectStoppedCleanly(dir, c.old, run, d.message);
    }
  }
}

// A real full disk, when a small file system can be mounted here (root on
// Linux): room for the track, offsets.tmp and half the new 3DO file.
TEST_F(TrackfitFaults, SmallFileSystemFillsUp) {
  const Case& c = TrackOf("medium");
  TempDir dir;
  const fs::path mount_point = dir / "disk";
  fs::create_directory(mount_point);
  const std::uint64_t room = c.old.object.size() + c.old.trk.size() + c.old.txt.size() +
                             kSlotFileSize + c.rescaled.object.size() / 2;
  const std::string data = "size=" + std::to_string(room + 64 * 1024);
  if (mount("shapekit-test", mount_point.c_str(), "tmpfs", 0, data.c_str()) != 0) {
    GTEST_SKIP() << "no small file system can be mounted here";
  }
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{mount_point.string()};
  for (const auto& [name, text] :
       {std::pair{"t.3do", c.old.object}, {"t.trk", c.old.trk}, {"t.txt", c.old.txt}}) {
    std::ofstream(mount_point / name, std::ios::binary) << text;
  }
  const auto run = RunWithFaults(mount_point, "trackfit", kArgs, {});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(CantWriteLine("t.3do")), std::string::npos) << run.output;
  const auto image = ImageOf(mount_point);
  EXPECT_EQ(image, (testing_support::FolderImage{
                       {"t.3do", c.old.object}, {"t.trk", c.old.trk}, {"t.txt", c.old.txt}}));
}

FaultOptions Unprivileged() {
  FaultOptions options;
  options.unprivileged = true;
  return options;
}

TEST_F(TrackfitFaults, ReadOnlyFoldersAndFiles) {
  const Case& c = TrackOf("oval");
  const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  {
    SCOPED_TRACE("read-only folder");
    TempDir dir;
    Prepare(dir, c.old);
    fs::permissions(dir.path(), read_only | exec);
    const auto run = RunWithFaults(dir.path(), "trackfit", kArgs, Unprivileged());
    ExpectStoppedCleanly(dir, c.old, run, "Couldn't create offsets.tmp");
  }
  for (const char* file : {"t.3do", "t.trk"}) {
    SCOPED_TRACE(std::string("read-only ") + file);
    TempDir dir;
    Prepare(dir, c.old);
    fs::permissions(dir / file, read_only);
    const auto run = RunWithFaults(dir.path(), "trackfit", kArgs, Unprivileged());
    ExpectStoppedCleanly(dir, c.old, run,
                         std::string("ERROR: Can't open file: ") + std::string(12 - 5, ' ') + file);
  }
  {
    SCOPED_TRACE("read-only offsets.tmp");
    TempDir dir;
    Prepare(dir, c.old);
    dir.Write("offsets.tmp", std::string("someone else's"));
    fs::permissions(dir / "offsets.tmp", read_only);
    const auto run = RunWithFaults(dir.path(), "trackfit", kArgs, Unprivileged());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Runtime error 005 at "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Couldn't create offsets.tmp"), std::string::npos) << run.output;
    EXPECT_TRUE(ReadTrack(dir) == c.old);
    EXPECT_EQ(dir.Read("offsets.tmp"), "someone else's");  // not the run's to remove
    EXPECT_EQ(LeftoverTemporaries(dir.path()), std::vector<std::string>{});
  }
}

struct HelperCase {
  const char* name;
  const char* slotfill;   // the stand-in script; "real": the built program; null: none
  const char* linescale;  // the same for linescale
  const char* message;
};

// trackfit copied into a folder of its own with the helpers it needs, one
// of them missing or replaced by a script that fails, and no PATH.
TEST_F(TrackfitFaults, SlotfillOrLinescaleMissingOrFailing) {
  const Case& c = TrackOf("oval");
  const HelperCase cases[] = {
      {"slotfill missing", nullptr, "real", "Couldn't create offsets.tmp"},
      {"slotfill fails", "#!/bin/sh\nexit 101\n", "real", "Couldn't create offsets.tmp"},
      {"slotfill killed", "#!/bin/sh\nkill -9 $$\n", "real",
       "Couldn't create offsets.tmp\nslotfill was ended by signal 9\n"},
      {"linescale missing", "real", nullptr, "Couldn't start linescale"},
      {"linescale fails", "real", "#!/bin/sh\necho no >&2\nexit 1\n",
       "linescale could not rescale t.txt (exit status 1)"},
      {"linescale killed", "real", "#!/bin/sh\nkill -9 $$\n",
       "ERROR\nlinescale was ended by signal 9\n"},
      {"linescale crashes after writing", "real", "#!/bin/sh\ncat \"$2\" > \"$3\"\nkill -SEGV $$\n",
       "ERROR\nlinescale was ended by signal 11\n"},
      {"linescale writes half and fails", "real", "#!/bin/sh\nprintf half > \"$3\"\nexit 1\n",
       "linescale could not rescale t.txt (exit status 1)"},
      {"linescale writes nothing", "real", "#!/bin/sh\nexit 0\n",
       "linescale did not write the rescaled t.txt"},
      {"linescale removes its output", "real", "#!/bin/sh\nrm -f \"$3\"\n",
       "linescale did not write the rescaled t.txt"},
      {"linescale writes garbage", "real", "#!/bin/sh\nprintf garbage > \"$3\"\n",
       "ERROR\nlinescale wrote no rescaled t.txt: line 1 of its output is not that line with "
       "only its numbers changed\n"},
      {"linescale drops the last line", "real", "#!/bin/sh\nsed '$d' \"$2\" > \"$3\"\n",
       "linescale wrote no rescaled t.txt: line "},
      {"linescale changes a word", "real", "#!/bin/sh\nsed 's/[A-Za-z]/Q/' \"$2\" > \"$3\"\n",
       "linescale wrote no rescaled t.txt: line 1 "},
      {"linescale adds a number", "real", "#!/bin/sh\n(cat \"$2\"; echo 5) > \"$3\"\n",
       "linescale wrote no rescaled t.txt: line "},
  };
  for (const auto& h : cases) {
    SCOPED_TRACE(h.name);
    TempDir bin, dir;
    fs::copy_file(testing_support::ProgramPath("trackfit"), bin / "trackfit");
    for (const auto& [program, script] :
         {std::pair{"slotfill", h.slotfill}, {"linescale", h.linescale}}) {
      if (script == nullptr) continue;
      if (std::string(script) == "real") {
        fs::copy_file(testing_support::ProgramPath(program), bin / program);
      } else {
        bin.Write(program, std::string(script));
        fs::permissions(bin / program, fs::perms::owner_all);
      }
    }
    Prepare(dir, c.old);
    FaultOptions options;
    options.path = "";
    const auto run = RunWithFaults(dir.path(), (bin / "trackfit").string(), kArgs, options);
    ExpectStoppedCleanly(dir, c.old, run, h.message);
  }
}

// Kills at evenly spread moments of a run on a medium-sized track, and at
// the moments offsets.tmp, the first temporary file and linescale's output
// appear.
TEST_F(TrackfitFaults, KilledAtManyPoints) {
  const Case& c = TrackOf("medium");
  TempDir timing;
  Prepare(timing, c.old);
  const auto clean = RunWithFaults(timing.path(), "trackfit", kArgs, {});
  ASSERT_EQ(clean.status, 0) << clean.output;

  constexpr int kSpread = 40;
  int points = 0, interrupted = 0, damaged = 0, mixed = 0, temporaries = 0, scratch = 0;
  auto kill_and_check = [&](const std::function<FaultOptions(const fs::path&)>& make) {
    TempDir dir;
    Prepare(dir, c.old);
    const auto run = RunWithFaults(dir.path(), "trackfit", kArgs, make(dir.path()));
    ++points;
    if (run.killed) ++interrupted;
    const Track now = ReadTrack(dir);
    const bool object_ok = now.object == c.old.object || now.object == c.rescaled.object;
    const bool trk_ok = now.trk == c.old.trk || now.trk == c.rescaled.trk;
    const bool txt_ok = now.txt == c.old.txt || now.txt == c.rescaled.txt;
    EXPECT_TRUE(object_ok && trk_ok && txt_ok) << "a file of the track was damaged";
    if (!(object_ok && trk_ok && txt_ok)) ++damaged;
    if (!(now == c.old) && !(now == c.rescaled)) ++mixed;
    if (!LeftoverTemporaries(dir.path()).empty()) ++temporaries;
    if (dir.Has("offsets.tmp")) ++scratch;
  };
  for (int k = 0; k < kSpread; ++k) {
    kill_and_check([&](const fs::path&) {
      FaultOptions options;
      options.kill_after = clean.elapsed * k / kSpread;
      return options;
    });
  }
  kill_and_check([](const fs::path& where) {
    FaultOptions options;
    options.kill_when = [where] { return fs::exists(where / "offsets.tmp"); };
    return options;
  });
  // The moment the name linescale writes to is made.
  kill_and_check([](const fs::path& where) {
    FaultOptions options;
    options.kill_when = [where] {
      for (const auto& name : LeftoverTemporaries(where))
        if (name.rfind("t.txt.", 0) == 0) return true;
      return false;
    };
    return options;
  });
  kill_and_check([](const fs::path& where) {
    FaultOptions options;
    options.kill_when = [where] { return !LeftoverTemporaries(where).empty(); };
    return options;
  });
  std::printf(
      "[ trackfit kills: %d points, %d interrupted a run, %d left a file of the track damaged, %d "
      "left old and new files mixed, %d left a temporary file, %d left offsets.tmp ]\n",
      points, interrupted, damaged, mixed, temporaries, scratch);
  EXPECT_EQ(damaged, 0);
}

}  // namespace

namespace {

// SHAPEKIT_HELPER_PATIENCE_MS for the programs this test starts.
class ShortPatience {
 public:
  explicit ShortPatience(const char* ms) { setenv("SHAPEKIT_HELPER_PATIENCE_MS", ms, 1); }
  ~ShortPatience() { unsetenv("SHAPEKIT_HELPER_PATIENCE_MS"); }
};

// A helper that takes long is shown while the run waits for it, on a line
// of its own in a log, and the step's line comes again for its outcome.
// One that goes on and on can still be interrupted: SIGTERM ends it with
// the run, and nothing of the run is left.
TEST_F(TrackfitFaults, AHelperThatTakesLongIsShownAndCanBeInterrupted) {
  const Case& c = TrackOf("oval");
  const ShortPatience patience("50");
  for (const std::string helper : {"slotfill", "linescale"}) {
    SCOPED_TRACE(helper);
    const std::string step =
        helper == "slotfill" ? "Creating Temp File ... " : "Updating TXT File ... ";
    const std::string waiting = step + "\nWaiting for " + helper + " ...\n" + step + "DONE\n";
    TempDir bin, dir;
    for (const char* program : {"trackfit", "slotfill", "linescale"})
      fs::copy_file(testing_support::ProgramPath(program), bin / program);
    fs::rename(bin / helper, bin / (helper + ".real"));
    const fs::path marker = dir / "helper-started";
    // With PAUSE=forever the helper is a sleep itself, which SIGTERM ends.
    std::ofstream(bin / helper) << "#!/bin/sh\n: > '" << marker.string() << "'\n"
                                << "[ \"$PAUSE\" = forever ] && exec sleep 20\nsleep 0.3\n"
                                << "exec '" << (bin / (helper + ".real")).string() << "' \"$@\"\n";
    fs::permissions(bin / helper, fs::perms::owner_all);

    setenv("PAUSE", "0.3s", 1);
    Prepare(dir, c.old);
    auto run = RunWithFaults(dir.path(), (bin / "trackfit").string(), kArgs, {});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(waiting), std::string::npos) << run.output;
    EXPECT_TRUE(ReadTrack(dir) == c.rescaled);

    // The helper sleeps: SIGTERM to trackfit alone, once it waits.
    setenv("PAUSE", "forever", 1);
    Prepare(dir, c.old);
    fs::remove(marker);
    FaultOptions options;
    options.kill_signal = SIGTERM;
    options.kill_group = false;
    std::optional<std::chrono::steady_clock::time_point> seen;
    options.kill_when = [&] {
      if (!seen && fs::exists(marker)) seen = std::chrono::steady_clock::now();
      return seen && std::chrono::steady_clock::now() - *seen > std::chrono::milliseconds(300);
    };
    run = RunWithFaults(dir.path(), (bin / "trackfit").string(), kArgs, options);
    EXPECT_EQ(run.status, 128 + SIGTERM) << run.output;
    EXPECT_NE(run.output.find(step + "\nWaiting for " + helper + " ...\n"), std::string::npos)
        << run.output;
    EXPECT_LT(run.elapsed, std::chrono::seconds(5)) << "the sleeping helper was not ended";
    EXPECT_TRUE(ReadTrack(dir) == c.old);
    fs::remove(marker);
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"t.3do", "t.trk", "t.txt"}));
  }
  unsetenv("PAUSE");
}

}  // namespace
