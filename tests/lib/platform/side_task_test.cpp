// Work that a run does on a second thread: the task itself, the output
// written while it is built, the text written a block behind, and the
// journal of the track files staged from memory.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#endif

#include "binary/binary_writer.hpp"
#include "files/streamed_output.hpp"
#include "files/track_journal.hpp"
#include "platform/cleanup.hpp"
#include "platform/side_task.hpp"
#include "stop/fatal.hpp"
#include "support/run.hpp"
#include "text/write_behind.hpp"

namespace {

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

bool SigintBlockedHere() {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, SIGINT) == 1;
}

// A side thread that starts a thread of its own holds the signals while the
// run's thread holds them too, and lets go after it: the run's thread gets
// its signals back when its own hold ends, and the side thread never does.
TEST(SideTask, HoldsOnTwoThreadsAreEachThreadsOwn) {
  std::mutex mutex;
  std::condition_variable changed;
  int stage = 0;
  const auto wait_for = [&](int wanted) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return stage >= wanted; });
  };
  const auto go_to = [&](int next) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stage = next;
    }
    changed.notify_all();
  };
  bool side_blocked_after = false;
  std::optional<toolkit::platform::SignalsHeld> run_hold;
  run_hold.emplace();
  toolkit::SideTask side([&] {
    {
      const toolkit::platform::SignalsHeld hold;
      go_to(1);
      wait_for(2);
    }
    side_blocked_after = SigintBlockedHere();
    go_to(3);
  });
  wait_for(1);
  run_hold.reset();
  EXPECT_FALSE(SigintBlockedHere());
  go_to(2);
  wait_for(3);
  side.Wait();
  EXPECT_TRUE(side_blocked_after);
  EXPECT_FALSE(SigintBlockedHere());
}
#endif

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

namespace {

// About 1.5 MB of seeded longs, the first one and one in the middle patched
// at the end, as a writer patches a header and a section's size.
void BuildObject(toolkit::BinaryWriter& out) {
  std::mt19937 rng(7);
  out.WriteLong(0);
  for (int i = 0; i < 400000; ++i)
    out.WriteLong(static_cast<std::int32_t>(rng()));
  out.Seek(0);
  out.WriteLong(0x12345678);
  out.Seek(600002);
  out.WriteInt(-2);
  out.SeekEnd();
}

// The target becomes exactly the bytes written, once they are all there:
// until then it is the old file, and nothing else is in the folder.
TEST(StreamedOutput, TheTargetBecomesTheBytesWrittenAtTheEnd) {
  TempDir dir;
  dir.Write("out.3do", std::string("the user's old object"));
  const std::string target = (dir / "out.3do").string();
  toolkit::BinaryWriter out;
  toolkit::StreamedOutput object(target, out);
  BuildObject(out);
  // Nothing with a name is there but the old file while it is written: a
  // run killed now leaves nothing behind.
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"out.3do"});
  bool old_meanwhile = false;
  object.Finish([&] { old_meanwhile = dir.Read("out.3do") == "the user's old object"; });
  EXPECT_TRUE(old_meanwhile);
  EXPECT_EQ(dir.ReadBytes("out.3do"), out.Bytes());
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"out.3do"});
}

// A stop before the end (the object goes out of scope unfinished) leaves
// the old file and nothing else; the writer keeps its bytes and goes on.
TEST(StreamedOutput, AStopBeforeTheEndLeavesTheOldFile) {
  TempDir dir;
  dir.Write("out.3do", std::string("the user's old object"));
  toolkit::BinaryWriter out;
  {
    toolkit::StreamedOutput object((dir / "out.3do").string(), out);
    BuildObject(out);
  }
  EXPECT_EQ(dir.Read("out.3do"), "the user's old object");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"out.3do"});
  toolkit::BinaryWriter whole;
  BuildObject(whole);
  out.WriteLong(1);
  whole.WriteLong(1);
  EXPECT_EQ(out.Bytes(), whole.Bytes());
}

// Blocks of every length reach the file whole and in order, although the
// buffer given back is written over at once each time.
TEST(WriteBehind, BlocksReachTheFileInOrderWhileTheNextIsMade) {
  TempDir dir;
  const std::string path = (dir / "text.def").string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::string expected;
  {
    toolkit::WriteBehind behind(file);
    std::mt19937 random(7);
    std::string block;
    for (int n = 0; n < 400; ++n) {
      // Longer than the length handed over, as the room of a LineWriter is.
      const std::size_t length = random() % 70000;
      block.assign(length + random() % 100, '?');
      for (std::size_t i = 0; i < length; ++i)
        block[i] = static_cast<char>('a' + (n + i) % 26);
      expected.append(block, 0, length);
      ASSERT_TRUE(behind.Hand(block, length));
      block.assign(block.size(), '#');  // the stale buffer is the caller's again
    }
    ASSERT_TRUE(behind.Drain());
  }
  std::fclose(file);
  EXPECT_TRUE(dir.Read("text.def") == expected);
}

#ifndef _WIN32
// A write that fails is reported by the next call, and by every one after.
TEST(WriteBehind, AFailedWriteIsReportedByTheNextCall) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  std::FILE* file = std::fopen("/dev/full", "wb");
  ASSERT_NE(file, nullptr);
  std::setvbuf(file, nullptr, _IONBF, 0);
  for (const int blocks_here : {0, toolkit::WriteBehind::kBlocksHere}) {
    SCOPED_TRACE(blocks_here);
    toolkit::WriteBehind behind(file, blocks_here);
    std::string block(10000, 'x');
    behind.Hand(block, 5000);
    EXPECT_FALSE(behind.Drain());
    block.assign(10000, 'y');
    EXPECT_FALSE(behind.Hand(block, 5000));
    EXPECT_FALSE(behind.Drain());
    EXPECT_FALSE(behind.WriteLast(block, 100));
  }
  std::fclose(file);
}
#endif

}  // namespace
