#include "text/write_behind.hpp"

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/files.hpp"

namespace toolkit {

WriteBehind::WriteBehind(std::FILE* file, int blocks_here)
    : blocks_here_(blocks_here), file_(file) {
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

WriteBehind::~WriteBehind() {
  if (!writer_) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  writer_.reset();
}

bool WriteBehind::WriteHere(const std::string& block, std::size_t length) {
  if (std::fwrite(block.data(), 1, length, file_) != length) return false;
  // The whole pages written so far start on their way to the disk: putting
  // a new file in place of an old one would otherwise start it then, and
  // wait while it does.
  written_ += length;
  const std::size_t pages_end = written_ / kPage * kPage;
  if (pages_end > started_) {
    platform::StartWriteback(file_, started_, pages_end - started_);
    started_ = pages_end;
  }
  return true;
}

bool WriteBehind::WriteNow(const std::string& block, std::size_t length) {
  if (failed_) return Failed();
  if (!WriteHere(block, length)) failed_ = true;  // errno says why
  return !failed_;
}

bool WriteBehind::Failed() const {
  // The reason of a write on the second thread is that thread's errno: it
  // is handed on to the caller's stop.
  if (error_ != 0) errno = error_;
  return false;
}

bool WriteBehind::Hand(std::string& block, std::size_t length) {
  if (blocks_here_ > 0) {
    --blocks_here_;
  } else if (!writer_ && !here_) {
    const std::thread::id caller = std::this_thread::get_id();
    writer_.emplace([this, caller] {
      // Where no thread can be had this would run here, now, and wait for
      // blocks forever: the blocks are written at once instead.
      if (std::this_thread::get_id() != caller) WriteBlocks();
    });
    if (writer_->ran_here()) {
      writer_.reset();
      here_ = true;
    }
  }
  if (!writer_) return WriteNow(block, length);
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !waiting_; });
  if (failed_) return Failed();
  // The first time, the buffer given back gets the room of the one taken.
  if (spare_.capacity() < block.capacity()) spare_.reserve(block.capacity());
  block.swap(spare_);
  length_ = length;
  waiting_ = true;
  lock.unlock();
  changed_.notify_all();
  return true;
}

bool WriteBehind::Drain() {
  if (!writer_) return !failed_;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !waiting_; });
  return failed_ ? Failed() : true;
}

bool WriteBehind::WriteLast(const std::string& block, std::size_t length) {
  return Drain() && WriteNow(block, length);
}

void WriteBehind::WriteBlocks() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || waiting_; });
    if (!waiting_) return;  // ending, with nothing left
    // The block is the thread's until it is marked written: Hand waits
    // for that before it takes the buffer back.
    const bool skip = failed_;  // after a failed write, nothing more is written
    lock.unlock();
    const bool written = skip || WriteHere(spare_, length_);
    lock.lock();
    if (!written) {
      failed_ = true;
      error_ = errno;
    }
    waiting_ = false;
    changed_.notify_all();
  }
}

}  // namespace toolkit
