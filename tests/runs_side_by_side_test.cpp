// Runs that share a folder, end to end on the built programs: two reshapes
// of different objects, reshape beside trackfit and two unshapes started a
// few milliseconds apart each give exactly what they give alone, because
// the second waits for the first ("Waiting for another run in this folder
// ..."). SHAPEKIT_SOAK_RUNS sets the number of rounds (a local soak).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "support/fault_run.hpp"
#include "support/large_object.hpp"
#include "support/run.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::FaultRunResult;
using testing_support::RunWithFaults;
using testing_support::TempDir;

struct Program {
  std::string name;
  std::vector<std::string> args;
};

// Starts `first`, then `second` after `gap`, and waits for both.
std::pair<FaultRunResult, FaultRunResult> SideBySide(
    const fs::path& dir, const Program& first, const Program& second, std::chrono::microseconds gap,
    const testing_support::FaultOptions& options = {}) {
  FaultRunResult a, b;
  std::thread one([&] { a = RunWithFaults(dir, first.name, first.args, options); });
  std::this_thread::sleep_for(gap);
  std::thread two([&] { b = RunWithFaults(dir, second.name, second.args, options); });
  one.join();
  two.join();
  return {a, b};
}

// The folder's files; `made` what the runs alone make.
struct Scene {
  std::function<void(const TempDir&)> prepare;
  Program first, second;
};

class SideBySideRuns : public testing_support::NativePrograms {};

const testing_support::DefinitionPair& Definitions() {
  static const auto defs =
      testing_support::LargeN1Definitions(testing_support::kSlowBuild ? 20000 : 150000);
  return defs;
}

const testing_support::TrackFixture& Track() {
  static const auto track = testing_support::kSlowBuild
                                ? testing_support::LargeTrack(5000, 5000, 8000)
                                : testing_support::LargeTrack(50000, 50000, 80000);
  return track;
}

void WithDefinitions(const TempDir& dir) {
  dir.Write("flavor.def", Definitions().flavor);
  dir.Write("vertex.def", Definitions().vertex);
}

void WithTrack(const TempDir& dir) {
  dir.Write("t.3do", Track().object);
  dir.Write("t.trk", Track().trk);
  dir.Write("t.txt", Track().txt);
}

// Two objects of the large definitions, built alone once.
// Takes the lock file of `dir` as another run would and lets it go after
// 300 ms, on a thread that first checks that no run wrote the definition
// files while it was held.
std::thread HoldLockFileAWhile(const TempDir& dir) {
  const int file = open((dir / "shapekit.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  EXPECT_GE(file, 0);
  EXPECT_EQ(flock(file, LOCK_EX), 0);
  return std::thread([&dir, file] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(dir.Has("flavor.def"));
    EXPECT_FALSE(dir.Has("vertex.def"));
    close(file);
  });
}

void WithTwoObjects(const TempDir& dir) {
  static testing_support::FolderImage objects;
  if (objects.empty()) {
    TempDir build;
    WithDefinitions(build);
    EXPECT_EQ(RunWithFaults(build.path(), "reshape", {"a.3do"}, {}).status, 0);
    std::ifstream car(SHAPEKIT_SOURCE_DIR "/samples/car.3do", std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(car)), std::istreambuf_iterator<char>());
    objects = {{"a.3do", build.Read("a.3do")}, {"b.3do", b}};
  }
  for (const auto& [name, bytes] : objects)
    dir.Write(name, bytes);
}

TEST_F(SideBySideRuns, EachGivesWhatItGivesAlone) {
  const std::vector<Scene> scenes = {
      {WithDefinitions, {"reshape", {"a.3do"}}, {"reshape", {"b.3do"}}},
      {[](const TempDir& d) { WithDefinitions(d), WithTrack(d); },
       {"reshape", {"a.3do"}},
       {"trackfit", {"t", "1.5", "1.2"}}},
      {[](const TempDir& d) { WithDefinitions(d), WithTrack(d); },
       {"trackfit", {"t", "1.5", "1.2"}},
       {"reshape", {"a.3do"}}},
      {WithTwoObjects, {"unshape", {"a.3do"}}, {"unshape", {"b.3do"}}},
  };
  std::mt19937 random(20240611);
  const int rounds = testing_support::SoakRuns(3);
  int tried = 0, mixed = 0, waited = 0, left = 0;
  for (const auto& scene : scenes) {
    // What each run makes alone, one after the other: the folder then.
    TempDir alone_first, alone_second;
    scene.prepare(alone_first);
    scene.prepare(alone_second);
    const auto f = RunWithFaults(alone_first.path(), scene.first.name, scene.first.args, {});
    const auto s = RunWithFaults(alone_first.path(), scene.second.name, scene.second.args, {});
    ASSERT_EQ(f.status, 0) << f.output;
    ASSERT_EQ(s.status, 0) << s.output;
    // The other order: the last run wins the files both write.
    RunWithFaults(alone_second.path(), scene.second.name, scene.second.args, {});
    RunWithFaults(alone_second.path(), scene.first.name, scene.first.args, {});
    const auto in_order = testing_support::ImageOf(alone_first.path());
    const auto reversed = testing_support::ImageOf(alone_second.path());

    for (int round = 0; round < rounds; ++round) {
      TempDir dir;
      scene.prepare(dir);
      const auto gap = std::chrono::microseconds(random() % 40000);
      const auto [a, b] = SideBySide(dir.path(), scene.first, scene.second, gap);
      ++tried;
      EXPECT_EQ(a.status, 0) << a.output;
      EXPECT_EQ(b.status, 0) << b.output;
      const auto image = testing_support::ImageOf(dir.path());
      if (image != in_order && image != reversed) ++mixed;
      EXPECT_TRUE(image == in_order || image == reversed)
          << scene.first.name << " and " << scene.second.name << " " << gap.count() << " us apart";
      for (const auto* run : {&a, &b}) {
        if (run->output.find("Waiting for another run in this folder ...\n") != std::string::npos) {
          ++waited;
        }
      }
      if (dir.Has("offsets.tmp") || !testing_support::LeftoverTemporaries(dir.path()).empty()) {
        ++left;
      }
    }
  }
  std::printf("[ side by side: %d pairs, %d mixed results, %d runs waited, %d left files ]\n",
              tried, mixed, waited, left);
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(left, 0);
}

// A run that finds the folder locked says so on a line of its own, before
// its banner, waits, and then runs as it would alone.
TEST_F(SideBySideRuns, SaysThatItWaits) {
  TempDir dir, alone;
  WithTwoObjects(dir);
  WithTwoObjects(alone);
  const auto expected = RunWithFaults(alone.path(), "unshape", {"b.3do"}, {});
  ASSERT_EQ(expected.status, 0);
  EXPECT_EQ(expected.output.find("Waiting"), std::string::npos);

  const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Nothing may have been written while the folder was held.
    EXPECT_FALSE(dir.Has("flavor.def"));
    EXPECT_FALSE(dir.Has("vertex.def"));
    close(folder);
  });
  const auto run = RunWithFaults(dir.path(), "unshape", {"b.3do"}, {});
  release.join();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "Waiting for another run in this folder ...\n" + expected.output);
  EXPECT_TRUE(testing_support::ImageOf(dir.path()) == testing_support::ImageOf(alone.path()));
}

// A folder that its user may write but not read (mode 0333) cannot be
// opened to lock it: it is locked through the file shapekit.lock in it. A
// run waits while another holds that file, runs side by side with another
// as it would alone, and leaves no lock file; a lock file that cannot be
// used (a link) stops the run before anything is written.
TEST_F(SideBySideRuns, AFolderThatCannotBeReadIsLockedThroughALockFile) {
  testing_support::FaultOptions nobody;
  nobody.unprivileged = true;
  const auto unreadable = fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                          fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec;
  const auto prepare = [&](const TempDir& dir) {
    WithTwoObjects(dir);
    fs::permissions(dir.path(), unreadable);
  };
  const auto readable_again = [](const TempDir& dir) {
    fs::permissions(dir.path(), fs::perms::all);
  };
  TempDir alone;
  WithTwoObjects(alone);
  const auto expected = RunWithFaults(alone.path(), "unshape", {"b.3do"}, {});
  ASSERT_EQ(expected.status, 0) << expected.output;
  {
    SCOPED_TRACE("the lock file held by another run");
    TempDir dir;
    prepare(dir);
    std::thread release = HoldLockFileAWhile(dir);
    const auto run = RunWithFaults(dir.path(), "unshape", {"b.3do"}, nobody);
    release.join();
    readable_again(dir);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "Waiting for another run in this folder ...\n" + expected.output);
    EXPECT_TRUE(testing_support::ImageOf(dir.path()) == testing_support::ImageOf(alone.path()));
  }
  {
    SCOPED_TRACE("two runs side by side");
    TempDir first_a, first_b;
    WithTwoObjects(first_a);
    WithTwoObjects(first_b);
    const Program a{"unshape", {"a.3do"}}, b{"unshape", {"b.3do"}};
    RunWithFaults(first_a.path(), a.name, a.args, {});
    RunWithFaults(first_a.path(), b.name, b.args, {});
    RunWithFaults(first_b.path(), b.name, b.args, {});
    RunWithFaults(first_b.path(), a.name, a.args, {});
    const auto in_order = testing_support::ImageOf(first_a.path());
    const auto reversed = testing_support::ImageOf(first_b.path());
    std::mt19937 random(20270102);
    const int rounds = testing_support::SoakRuns(4);
    int mixed = 0, waited = 0;
    for (int round = 0; round < rounds; ++round) {
      TempDir dir;
      prepare(dir);
      const auto gap = std::chrono::microseconds(random() % 20000);
      const auto [one, two] = SideBySide(dir.path(), a, b, gap, nobody);
      readable_again(dir);
      EXPECT_EQ(one.status, 0) << one.output;
      EXPECT_EQ(two.status, 0) << two.output;
      const auto image = testing_support::ImageOf(dir.path());
      if (image != in_order && image != reversed) ++mixed;
      for (const auto* run : {&one, &two}) {
        if (run->output.find("Waiting for another run") != std::string::npos) ++waited;
      }
    }
    std::printf("[ unreadable folder side by side: %d pairs, %d mixed results, %d runs waited ]\n",
                rounds, mixed, waited);
    EXPECT_EQ(mixed, 0);
  }
  {
    SCOPED_TRACE("a run that opens the folder waits for the holder of its lock file too");
    TempDir dir;
    WithTwoObjects(dir);
    std::thread release = HoldLockFileAWhile(dir);
    const auto run = RunWithFaults(dir.path(), "unshape", {"b.3do"}, {});
    release.join();
    EXPECT_EQ(run.output, "Waiting for another run in this folder ...\n" + expected.output);
    EXPECT_TRUE(testing_support::ImageOf(dir.path()) == testing_support::ImageOf(alone.path()));
  }
  {
    SCOPED_TRACE("a lock file that is a link");
    TempDir dir;
    WithTwoObjects(dir);
    fs::create_symlink("elsewhere", dir / "shapekit.lock");
    fs::permissions(dir.path(), unreadable);
    const auto run = RunWithFaults(dir.path(), "unshape", {"b.3do"}, nobody);
    readable_again(dir);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Couldn't lock the folder .: shapekit.lock in it cannot be used\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"a.3do", "b.3do", "shapekit.lock"}));
  }
}

}  // namespace
