// Work that a run does on a second thread: the task itself, and reshape's
// definition files read at the same time, whose stops must still be the
// ones of reading vertex.def first.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#endif

#include "support/fault_run.hpp"
#include "support/run.hpp"
#include "support/samples.hpp"
#include "support/unshape_run.hpp"
#include "toolkit/fatal.hpp"
#include "toolkit/side_task.hpp"
#include "toolkit/track_journal.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::RunSplitIn;
using testing_support::TempDir;

TEST(SideTask, WaitGivesBackTheStopTheWorkMet) {
  toolkit::SideTask task([] { toolkit::QuickEnd("Invalid number in FLAVOR.TXT"); });
  try {
    task.Wait();
    FAIL() << "the stop was lost";
  } catch (const toolkit::FatalStop& stop) {
    EXPECT_EQ(stop.message(), "Invalid number in FLAVOR.TXT");
  }
  task.Wait();  // the stop is given back once
}

TEST(SideTask, WorkIsDoneOnceWhetherWaitedForOrNot) {
  std::atomic<int> done{0};
  {
    toolkit::SideTask waited([&] { ++done; });
    waited.Wait();
    EXPECT_EQ(done, 1);
    waited.Wait();
  }
  {
    // Never waited for: the destructor waits, and drops what was thrown.
    toolkit::SideTask dropped([&] {
      ++done;
      throw std::runtime_error("dropped");
    });
  }
  EXPECT_EQ(done, 2);
}

#ifndef _WIN32
// Signals always reach the run's own thread, where a held step holds them.
TEST(SideTask, SignalsAreNotHandledOnTheSideThread) {
  bool blocked = false;
  toolkit::SideTask task([&] {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    blocked = sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGTERM) == 1 &&
              sigismember(&mask, SIGHUP) == 1;
  });
  task.Wait();
  EXPECT_TRUE(blocked);
}
#endif

// Both definition files are read at once; when both are at fault, the stop
// is vertex.def's, as when they were read one after the other, and nothing
// is created or changed.
TEST(ReshapeDefinitionFiles, TheStopIsTheFirstOneInFileOrder) {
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
       "ERROR: Can't open file:   vertex.def\n\n"},
      {"vertex.def a folder, flavor.def missing", true, false, false, true,
       "vertex.def is a folder\n"},
      {"flavor.def alone at fault", false, false, true, false, "flavor.def is a folder\n"},
      {"flavor.def alone missing", false, false, false, true,
       "ERROR: Can't open file:   flavor.def\n\n"},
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

}  // namespace

namespace {

// The journal of files staged from memory records what reading them back
// would: the same journal, byte for byte.
TEST(TrackJournalContent, GivenFromMemoryIsWhatTheFileHolds) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"t.3do", std::string(70001, '\x7f') + "end"}, {"t.trk", "trk"}, {"t.txt", ""}};
  auto journal_of = [&](bool from_memory) {
    TempDir dir;
    std::vector<toolkit::StagedReplacement> staged;
    for (const auto& [name, text] : files) {
      dir.Write(name, "old " + name);
      dir.Write(name + ".staged", text);
      toolkit::StagedReplacement r{(dir / (name + ".staged")).string(), (dir / name).string()};
      const std::vector<std::uint8_t> bytes(text.begin(), text.end());
      if (from_memory) r.content = toolkit::ContentOf(bytes);
      staged.push_back(r);
    }
    auto journal = toolkit::TrackJournal::Begin((dir / "t").string(), staged);
    const std::string text = dir.Read("t.journal");
    journal.PutBack();
    for (const auto& [name, bytes] : files)
      EXPECT_EQ(dir.Read(name), "old " + name);
    return text;
  };
  const std::string read_back = journal_of(false);
  EXPECT_NE(read_back.find("70004 "), std::string::npos) << read_back;
  EXPECT_EQ(journal_of(true), read_back);
}

}  // namespace
