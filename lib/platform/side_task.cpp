#include "platform/side_task.hpp"

#include <system_error>
#include <utility>

#include "platform/cleanup.hpp"

namespace toolkit {

SideTask::SideTask(std::function<void()> work) : work_(std::move(work)) {
  try {
    // A thread starts with the signal mask of the one that starts it: held
    // here, the clean-up signals can never reach the new thread, not even
    // before it keeps them off itself. Caught there, the clean-up would run
    // beside this thread, which may be making a temporary file just then.
    const platform::SignalsHeld held;
    thread_ = std::thread([this] {
      platform::KeepSignalsOffThisThread();
      Run();
    });
  } catch (const std::system_error&) {
    Run();  // no thread to be had
  }
}

SideTask::~SideTask() {
  if (thread_.joinable()) thread_.join();
}

void SideTask::Run() noexcept {
  try {
    if (work_) work_();
  } catch (...) {
    failure_ = std::current_exception();
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  done_ = true;
  ended_.notify_one();
}

void SideTask::Wait() {
  // The end of the work, not of the thread: a thread's own ending (its
  // stack given back, which has every processor that runs this program
  // flush its address cache) takes a millisecond or more on a virtual
  // machine, and the destructor waits for that instead.
  if (thread_.joinable()) {
    std::unique_lock<std::mutex> lock(mutex_);
    ended_.wait(lock, [this] { return done_; });
  }
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace toolkit
