#include "toolkit/write_behind.hpp"

#include <thread>
#include <utility>

namespace toolkit {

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
  return std::fwrite(block.data(), 1, length, file_) == length;
}

bool WriteBehind::Hand(std::string& block, std::size_t length) {
  if (!writer_ && !here_) {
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
  if (here_) {
    if (!failed_ && !WriteHere(block, length)) failed_ = true;
    return !failed_;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !waiting_; });
  if (failed_) return false;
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
  return !failed_;
}

void WriteBehind::WriteBlocks() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || waiting_; });
    if (!waiting_) return;  // ending, with nothing left
    // The block is the thread's until it is marked written: Hand waits
    // for that before it takes the buffer back.
    lock.unlock();
    const bool written = failed_ || WriteHere(spare_, length_);
    lock.lock();
    if (!written) failed_ = true;
    waiting_ = false;
    changed_.notify_all();
  }
}

}  // namespace toolkit
