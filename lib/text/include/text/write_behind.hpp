#pragma once
// A file written a block behind: each full block of text goes to the
// system on a second thread while the next one is made, so that the copy
// into the system's file cache (which, for a fresh page, costs about as
// much as making the text) is not added to the run's time. The blocks reach
// the file in the order they were handed over, each as one write.
//
// The thread starts with the third block (the first two are written at
// once, see kBlocksHere); where none can be started, every block is
// written at once. A write that fails is reported
// by the next call, which is one block later than writing at once would
// report it; the bytes in the file are the same either way.
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "platform/side_task.hpp"

namespace toolkit {

class WriteBehind {
 public:
  // For a file of a few blocks a thread costs more than it saves: the first
  // blocks are written at once.
  static constexpr int kBlocksHere = 2;

  // Turns the file's own buffer off: each block goes to the system as one
  // write. Nothing may have been written to the file yet. The thread starts
  // with the block after the first `blocks_here`.
  explicit WriteBehind(std::FILE* file, int blocks_here = kBlocksHere);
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
  // WriteHere on this thread, unless a write failed before; false then.
  bool WriteNow(const std::string& block, std::size_t length);
  // False, with errno set to the reason of the write that failed.
  bool Failed() const;

  static constexpr std::size_t kPage = 4096;

  int blocks_here_;  // blocks still to be written here before the thread starts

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
  int error_ = 0;      // errno of a write that failed on the second thread
  bool here_ = false;  // no thread: every block is written at once
  std::optional<SideTask> writer_;
};

}  // namespace toolkit
