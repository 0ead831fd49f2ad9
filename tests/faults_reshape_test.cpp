// reshape under faults of the machine, end to end on the built programs: a
// disk that fills up while each file is written, read-only folders and
// files, slotfill missing or failing, and kills at many points of a run on a
// large object. After every run the user's 3DO file is byte for byte the old
// one or the complete new one, and no temporary file is left behind.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "support/fault_run.hpp"
#include "support/large_object.hpp"
#include "support/reshape_run.hpp"
#include "support/run.hpp"

namespace {

class ReshapeFaults : public testing_support::NativePrograms {};

namespace fs = std::filesystem;
using testing_support::FaultOptions;
using testing_support::FaultRunResult;
using testing_support::FolderImage;
using testing_support::ImageOf;
using testing_support::LeftoverTemporaries;
using testing_support::RunWithFaults;
using testing_support::TempDir;

constexpr std::uint64_t kSlotFileSize = 12800000;
const std::string kOld = "the user's previous car.3do, which must survive";

// The objects are made and built in memory once. The large one's 3DO file
// is some 13.5 MB, larger than offsets.tmp, so that a file-size limit can
// let slotfill through and stop the output; the kills use a smaller one.
struct Large {
  testing_support::DefinitionPair defs;
  std::vector<std::uint8_t> built;
};

const Large& Object(std::int32_t vertices) {
  static std::map<std::int32_t, Large> made;
  auto [at, fresh] = made.try_emplace(vertices);
  if (fresh) {
    at->second.defs = testing_support::LargeN1Definitions(vertices);
    const auto result =
        testing_support::ReshapeText(at->second.defs.flavor, at->second.defs.vertex);
    if (!result.stop) at->second.built = result.bytes;
  }
  return at->second;
}

const Large& LargeObject() {
  return Object(500000);
}

std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A folder with the definition pair and an old car.3do, all of it open to
// every user (runs without privileges are stopped only by the fault made).
void Prepare(const TempDir& dir, const testing_support::DefinitionPair& defs) {
  testing_support::OpenToAll(dir.path());
  for (const auto& [name, text] :
       {std::pair{"flavor.def", defs.flavor}, {"vertex.def", defs.vertex}, {"car.3do", kOld}}) {
    dir.Write(name, text);
    testing_support::OpenToAll(dir / name);
  }
}

// The names and sizes of a folder's files: what a failure shows instead of
// 12.8 MB of offsets.tmp.
std::string Listing(const FolderImage& image) {
  std::string text;
  for (const auto& [name, content] : image)
    text += name + " (" + std::to_string(content.size()) + " bytes) ";
  return text;
}

void ExpectSameFolder(const FolderImage& now, const FolderImage& before) {
  EXPECT_TRUE(now == before) << "now: " << Listing(now) << "\nbefore: " << Listing(before);
}

void ExpectStoppedCleanly(const TempDir& dir, const FolderImage& before, const FaultRunResult& run,
                          const std::string& message) {
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
  // offsets.tmp too: the one the run made is removed, an old one stays.
  ExpectSameFolder(ImageOf(dir.path()), before);
  EXPECT_EQ(LeftoverTemporaries(dir.path()), std::vector<std::string>{});
}

struct DiskCase {
  const char* name;
  const Large* object;
  std::uint64_t limit;      // bytes any one file may hold
  bool slotfill_unlimited;  // offsets.tmp is written whatever the limit
  std::string message;      // empty: the run succeeds
};

// A limit that stops slotfill; one that lets offsets.tmp through and stops
// the 3DO file, which a stand-in slotfill that lifts the limit for itself
// allows for an object of any size; and, in the optimised build, a 3DO file
// larger than offsets.tmp under the real slotfill.
TEST_F(ReshapeFaults, DiskFullWhileEachFileIsWritten) {
  const Large& medium = Object(testing_support::kSlowBuild ? 20000 : 100000);
  ASSERT_FALSE(medium.built.empty());
  const std::uint64_t out = medium.built.size();
  const std::string output_error = "ERROR: Can't write file:      car.3do";
  std::vector<DiskCase> cases = {
      {"nothing fits", &medium, 0, false, "Couldn't create offsets.tmp"},
      {"offsets.tmp one block short", &medium, kSlotFileSize - 40000, false,
       "Couldn't create offsets.tmp"},
      {"offsets.tmp one byte short", &medium, kSlotFileSize - 1, false,
       "Couldn't create offsets.tmp"},
      {"the 3DO file's first byte", &medium, 0, true, output_error},
      {"the 3DO file half written", &medium, out / 2, true, output_error},
      {"the 3DO file one byte short", &medium, out - 1, true, output_error},
      {"everything fits", &medium, out, true, ""},
  };
  if (!testing_support::kSlowBuild) {
    const Large& large = LargeObject();
    ASSERT_GT(large.built.size(), kSlotFileSize);
    cases.push_back(
        {"a 3DO file larger than offsets.tmp", &large, kSlotFileSize, false, output_error});
    cases.push_back(
        {"a 3DO file larger than offsets.tmp that fits", &large, large.built.size(), false, ""});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir bin, dir;
    std::string program = "reshape";
    FaultOptions options;
    if (c.slotfill_unlimited) {
      testing_support::CopyWithUnlimitedSlotfill(bin.path(), {"reshape"});
      program = (bin / "reshape").string();
      options.path = "";
    }
    Prepare(dir, c.object->defs);
    const auto before = ImageOf(dir.path());
    options.file_size_limit = c.limit;
    const auto run = RunWithFaults(dir.path(), program, {"car.3do"}, options);
    if (c.message.empty()) {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(dir.Read("car.3do"), AsText(c.object->built));
      EXPECT_FALSE(dir.Has("offsets.tmp"));
      EXPECT_EQ(LeftoverTemporaries(dir.path()), std::vector<std::string>{});
    } else {
      ExpectStoppedCleanly(dir, before, run, c.message);
    }
  }
}

// A real full disk, when a small file system can be mounted here (root on
// Linux): room for the definition files, offsets.tmp and half the output.
TEST_F(ReshapeFaults, SmallFileSystemFillsUp) {
  const Large& large = Object(testing_support::kSlowBuild ? 20000 : 100000);
  ASSERT_FALSE(large.built.empty());
  TempDir dir;
  const fs::path mount_point = dir / "disk";
  fs::create_directory(mount_point);
  const std::uint64_t room =
      large.defs.flavor.size() + large.defs.vertex.size() + kSlotFileSize + large.built.size() / 2;
  const std::string data = "size=" + std::to_string(room + 64 * 1024);
  if (mount("shapekit-test", mount_point.c_str(), "tmpfs", 0, data.c_str()) != 0) {
    GTEST_SKIP() << "no small file system can be mounted here";
  }
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{mount_point.string()};
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(mount_point / name, std::ios::binary) << text;
  };
  write("flavor.def", large.defs.flavor);
  write("vertex.def", large.defs.vertex);
  write("car.3do", kOld);
  const auto before = ImageOf(mount_point);
  const auto run = RunWithFaults(mount_point, "reshape", {"car.3do"}, {});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("ERROR: Can't write file:      car.3do"), std::string::npos)
      << run.output;
  ExpectSameFolder(ImageOf(mount_point), before);
  EXPECT_EQ(LeftoverTemporaries(mount_point), std::vector<std::string>{});
}

const testing_support::DefinitionPair& SmallObject() {
  static const testing_support::DefinitionPair small{
      testing_support::FlavorDef("NUM 0 0 0\nF01 30 7 0 10\nF16 40 30 0\n"),
      testing_support::VertexDef(1, "V01 10 1 2 3\n")};
  return small;
}

// Run without privileges, so that the permission bits hold for root too.
FaultOptions Unprivileged() {
  FaultOptions options;
  options.unprivileged = true;
  return options;
}

TEST_F(ReshapeFaults, ReadOnlyOutputFolder) {
  {
    SCOPED_TRACE("the current folder");
    TempDir dir;
    Prepare(dir, SmallObject());
    const auto before = ImageOf(dir.path());
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const auto run = RunWithFaults(dir.path(), "reshape", {"car.3do"}, Unprivileged());
    ExpectStoppedCleanly(dir, before, run, "ERROR: Can't open file:      car.3do");
    EXPECT_FALSE(dir.Has("offsets.tmp"));
  }
  {
    SCOPED_TRACE("another folder");
    TempDir dir;
    Prepare(dir, SmallObject());
    fs::create_directory(dir / "out");
    fs::rename(dir / "car.3do", dir / "out" / "car.3do");
    fs::permissions(dir / "out", fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    const auto run = RunWithFaults(dir.path(), "reshape", {"out/car.3do"}, Unprivileged());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("ERROR: Can't open file:  out/car.3do"), std::string::npos)
        << run.output;
    EXPECT_EQ(ImageOf(dir / "out"), (FolderImage{{"car.3do", kOld}}));
    EXPECT_EQ(LeftoverTemporaries(dir / "out"), std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("a read-only 3DO file in a writable folder");
    TempDir dir;
    Prepare(dir, SmallObject());
    fs::permissions(dir / "car.3do", fs::perms::owner_read | fs::perms::others_read);
    const auto before = ImageOf(dir.path());
    const auto run = RunWithFaults(dir.path(), "reshape", {"car.3do"}, Unprivileged());
    ExpectStoppedCleanly(dir, before, run, "ERROR: Can't open file:      car.3do");
  }
}

TEST_F(ReshapeFaults, ReadOnlyOffsetsTmp) {
  TempDir dir;
  Prepare(dir, SmallObject());
  dir.Write("offsets.tmp", std::string("a slot file of someone else's"));
  fs::permissions(dir / "offsets.tmp", fs::perms::owner_read | fs::perms::others_read);
  const auto before = ImageOf(dir.path());
  const auto run = RunWithFaults(dir.path(), "reshape", {"car.3do"}, Unprivileged());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("Runtime error 005 at "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Couldn't create offsets.tmp"), std::string::npos) << run.output;
  EXPECT_EQ(ImageOf(dir.path()), before);  // offsets.tmp included
  EXPECT_EQ(LeftoverTemporaries(dir.path()), std::vector<std::string>{});
}

struct HelperCase {
  const char* name;
  const char* slotfill;  // the script that stands in for slotfill; null: none at all
};

// reshape copied into a folder of its own, with a stand-in for slotfill or
// none, and no PATH: the run must stop before anything is written.
TEST_F(ReshapeFaults, SlotfillMissingOrFailing) {
  const HelperCase cases[] = {
      {"missing", nullptr},
      {"not runnable", ""},
      {"fails", "#!/bin/sh\nexit 3\n"},
      {"killed", "#!/bin/sh\nkill -9 $$\n"},
      {"leaves a short offsets.tmp", "#!/bin/sh\nprintf 'short' > offsets.tmp\n"},
      {"leaves an old offsets.tmp as it was", "#!/bin/sh\nexit 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir bin, dir;
    fs::copy_file(testing_support::ProgramPath("reshape"), bin / "reshape");
    if (c.slotfill != nullptr) {
      bin.Write("slotfill", std::string(c.slotfill));
      if (*c.slotfill != '\0') fs::permissions(bin / "slotfill", fs::perms::owner_all);
    }
    Prepare(dir, SmallObject());
    if (std::string(c.name) == "leaves an old offsets.tmp as it was") {
      dir.Write("offsets.tmp", std::string(1000, '\x01'));
    }
    const auto before = ImageOf(dir.path());
    FaultOptions options;
    options.path = "";
    const auto run = RunWithFaults(dir.path(), (bin / "reshape").string(), {"car.3do"}, options);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Creating Temp File ... ERROR\nCouldn't create offsets.tmp\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(dir.Read("car.3do"), kOld);
    ExpectSameFolder(ImageOf(dir.path()), before);  // a short offsets.tmp removed, an old one kept
    EXPECT_EQ(LeftoverTemporaries(dir.path()), std::vector<std::string>{});
  }
}

// Kills at evenly spread moments of a run on the large object, and at the
// moments offsets.tmp and the temporary output appear. The 3DO file is
// always the old one or the complete new one.
TEST_F(ReshapeFaults, KilledAtManyPoints) {
  const Large& large = Object(testing_support::kSlowBuild ? 20000 : 200000);
  ASSERT_FALSE(large.built.empty());
  const std::string built = AsText(large.built);
  TempDir timing;
  Prepare(timing, large.defs);
  const auto clean = RunWithFaults(timing.path(), "reshape", {"car.3do"}, {});
  ASSERT_EQ(clean.status, 0) << clean.output;
  ASSERT_EQ(timing.Read("car.3do"), built);

  constexpr int kSpread = 40;
  int points = 0, interrupted = 0, damaged = 0, leftovers = 0, scratch = 0;
  auto kill_and_check = [&](const std::function<FaultOptions(const fs::path&)>& make) {
    TempDir dir;
    Prepare(dir, large.defs);
    const fs::path where = dir.path();
    const auto run = RunWithFaults(where, "reshape", {"car.3do"}, make(where));
    ++points;
    if (run.killed) ++interrupted;
    const std::string now = dir.Read("car.3do");
    if (now != kOld && now != built) ++damaged;
    if (!LeftoverTemporaries(where).empty()) ++leftovers;
    if (dir.Has("offsets.tmp")) ++scratch;
    EXPECT_TRUE(now == kOld || now == built) << "car.3do damaged, " << now.size() << " bytes";
    EXPECT_EQ(dir.Read("flavor.def"), large.defs.flavor);
    EXPECT_EQ(dir.Read("vertex.def"), large.defs.vertex);
    // The next run in the folder that a kill left finishes the work.
    if (run.killed && points % 4 == 1) {
      const auto after = RunWithFaults(where, "reshape", {"car.3do"}, {});
      EXPECT_EQ(after.status, 0) << after.output;
      EXPECT_EQ(dir.Read("car.3do"), built);
      EXPECT_FALSE(dir.Has("offsets.tmp"));
    }
  };
  for (int k = 0; k < kSpread; ++k) {
    kill_and_check([&](const fs::path&) {
      FaultOptions options;
      options.kill_after = clean.elapsed * k / kSpread;
      return options;
    });
  }
  // The moment slotfill has created offsets.tmp, and the moment the new 3DO
  // file's temporary appears beside it (while it is being written).
  kill_and_check([](const fs::path& where) {
    FaultOptions options;
    options.kill_when = [where] { return fs::exists(where / "offsets.tmp"); };
    return options;
  });
  kill_and_check([](const fs::path& where) {
    FaultOptions options;
    options.kill_when = [where] { return !LeftoverTemporaries(where).empty(); };
    return options;
  });
  std::printf(
      "[ reshape kills: %d points, %d interrupted a run, %d left car.3do damaged, %d left "
      "a temporary file, %d left offsets.tmp ]\n",
      points, interrupted, damaged, leftovers, scratch);
  EXPECT_EQ(damaged, 0);
}

}  // namespace
