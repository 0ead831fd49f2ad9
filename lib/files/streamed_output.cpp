#include "files/streamed_output.hpp"

#include <thread>
#include <utility>

#include "files/files.hpp"
#include "platform/files.hpp"
#include "stop/fatal.hpp"

namespace toolkit {

StreamedOutput::StreamedOutput(std::string target, BinaryWriter& out)
    // A file without a name until the end: whatever ends the run before,
    // even a kill that leaves no time to clean up, it is gone with the
    // process.
    : target_(std::move(target)), out_(out), output_(StagedOutput::UnnamedBeside(target_)) {
  if (!output_) return;
  file_ = output_->file();
  // Each piece goes to the system as one write.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  const std::thread::id here = std::this_thread::get_id();
  writer_.emplace([this, here] {
    // Where no thread can be had the work would run here, now, and wait
    // for pieces forever: nothing is streamed then.
    if (std::this_thread::get_id() != here) WritePieces();
  });
  if (writer_->ran_here()) {
    writer_.reset();
    output_.reset();
    file_ = nullptr;
    return;
  }
  out_.SpillTo(*this, kWritePiece);  // one write a piece
}

StreamedOutput::~StreamedOutput() {
  if (file_ == nullptr) return;
  // A stop before the end: what is still waiting is not written, the
  // writer goes on without the spill, and the unfinished file, which has no
  // name, is gone with its handle.
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    failed_ = true;
  }
  StopWriting();
  out_.StopSpill();
}

void StreamedOutput::Take(std::size_t offset, std::span<const std::uint8_t> bytes) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pieces_.push_back({offset, bytes});
  }
  work_.notify_one();
}

void StreamedOutput::Settle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return pieces_.empty() && !writing_; });
}

void StreamedOutput::WritePieces() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return ending_ || !pieces_.empty(); });
    if (pieces_.empty()) return;  // ending, with nothing left
    const Piece piece = pieces_.front();
    pieces_.pop_front();
    // After a failed write the rest is only taken off the list: the file
    // is dropped at the end.
    if (!failed_) {
      writing_ = true;
      lock.unlock();
      const bool written =
          platform::SeekFile(file_, piece.offset) && WriteInPieces(file_, piece.bytes);
      if (written) platform::StartWriteback(file_, piece.offset, piece.bytes.size());
      lock.lock();
      writing_ = false;
      if (!written) failed_ = true;
    }
    if (pieces_.empty()) idle_.notify_all();
  }
}

void StreamedOutput::StopWriting() {
  if (!writer_) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  work_.notify_one();
  // The end of the writing; the thread itself ends when this object goes,
  // after the run's last step (a thread's end takes a millisecond or more).
  writer_->Wait();
}

void StreamedOutput::Finish(const std::function<void()>& meanwhile) {
  if (file_ == nullptr) {
    WriteOutput(target_, out_.Bytes(), meanwhile);
    return;
  }
  out_.FinishSpill();
  StopWriting();
  file_ = nullptr;  // the streaming is over: the file is the staged output's
  if (failed_ || !output_->TryToName()) {
    // A write failed, or no name is to be had: written whole, as without
    // streaming. A write that failed fails again there, with its message.
    output_.reset();
    WriteOutput(target_, out_.Bytes(), meanwhile);
    return;
  }
  // The finished file gets its name beside the target, removed if it is
  // not put in place.
  output_->SyncAndPutInPlace(meanwhile);
}

}  // namespace toolkit
