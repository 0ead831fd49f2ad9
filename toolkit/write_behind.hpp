#pragma once
// A file written a block behind: each full block of text goes to the
// system on a second thread while the next one is made, so that the copy
// into the system's file cache (which, for a fresh page, costs about as
// much as making the text) is not added to the run's time. The blocks reach
// the file in the order they were handed over, each as one write.
//
// The thread starts with the first block; where none can be started, each
// block is written at once, as without it. A write that fails is reported
// by the next call, which is one block later than writing at once would
// report it; the bytes in the file are the same either way.
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "toolkit/side_task.hpp"

namespace toolkit {

class WriteBehind {
 public:
  // Turns the file's own buffer off: each block goes to the system as one
  // write. Nothing may have been written to the file yet.
  explicit WriteBehind(std::FILE* file);
  // Waits for the block being written; the file stays open.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Hands over the first `length` characters of `block` and gives back, in
  // `block`, the buffer of the block written before: its size and capacity
  // are kept, its characters are stale. False when a write failed.
  bool Hand(std::string& block, std::size_t length);
  // Waits until every block handed over is written; false when a write
  // failed. The thread, once started, ends only with this object.
  bool Drain();
  // The last block: Drain, then the first `length` characters of `block`
  // written here (a file of less than a block never starts the thread).
  // False when a write failed.
  bool WriteLast(const std::string& block, std::size_t length);

 private:
  void WriteBlocks();
  bool WriteHere(const std::string& block, std::size_t length);

  static constexpr std::size_t kPage = 4096;

  std::FILE* file_;
  std::size_t written_ = 0;  // bytes written to the file
  std::size_t started_ = 0;  // bytes whose writeback was started, whole pages
  std::string spare_;        // the block being written, or the one written last
  std::size_t length_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;  // a block is waiting, one is written, or the end
  bool waiting_ = false;             // spare_ holds a block not written yet
  bool ending_ = false;
  bool failed_ = false;
  bool here_ = false;  // no thread: every block is written at once
  std::optional<SideTask> writer_;
};

}  // namespace toolkit
