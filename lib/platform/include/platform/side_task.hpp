#pragma once
// Work done on a second thread while the run goes on with other work: a
// checksum, a file synced to the disk. The work must touch nothing that the
// run uses meanwhile, and it must print nothing: the run's screen stays in
// the run's own order. Nor may it make or remove the run's temporary files:
// the list that the signal handlers clean up is kept by the run's own
// thread.
//
// Wait() gives the work's end back to the run: a fatal stop (or any other
// exception) thrown by the work is thrown again there, so the run stops at
// the moment it waits, as it would have stopped had it done the work
// itself at that point. A task that is never waited for is waited for by
// its destructor, which then drops what the work threw: the run is already
// ending another way.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace toolkit {

class SideTask {
 public:
  // Starts `work` at once. Where no thread can be started, the work is done
  // here and now, before the constructor returns.
  explicit SideTask(std::function<void()> work);
  ~SideTask();
  SideTask(const SideTask&) = delete;
  SideTask& operator=(const SideTask&) = delete;

  // Waits for the work to end; throws what it threw. Nothing the second time.
  void Wait();
  // True when no thread could be started: the work was done by the
  // constructor.
  bool ran_here() const { return !thread_.joinable(); }

 private:
  void Run() noexcept;

  std::function<void()> work_;
  std::thread thread_;
  std::exception_ptr failure_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;  // the work has ended (under mutex_)
};

}  // namespace toolkit
