// Work that a run does on a second thread: the task, its stop handed back,
// and the signals it never handles.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#endif

#include "platform/cleanup.hpp"
#include "platform/side_task.hpp"
#include "stop/fatal.hpp"

namespace {

TEST(SideTask, WaitGivesBackTheStopTheWorkMet) {
  toolkit::SideTask task([] { toolkit::StopRun("Invalid number in FLAVOR.TXT"); });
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
