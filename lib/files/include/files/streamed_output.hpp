#pragma once
// An output file written while it is being built: the bytes that a
// BinaryWriter has finished go to a new file beside the target on a second
// thread, and the system is asked to start writing them to the disk at
// once. When the build ends only the last piece and the patched bytes are
// left to write, and the sync before the rename has little left to wait
// for; what is on the disk, and when it is put in place, is the same as
// when the whole file is written at the end (WriteOutput).
//
// The new file (a StagedOutput) has no name while it is written: a stop, a
// signal, even a kill, leaves nothing behind. At the end it is given the
// name of a temporary file beside the target and put in place. Where the
// target is a device or a FIFO, or the system has no files without a name
// (only Linux has them, and not on every file system), nothing is streamed
// and Finish writes the file whole.
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "binary/binary_writer.hpp"
#include "files/staged_output.hpp"
#include "platform/side_task.hpp"

namespace toolkit {

class StreamedOutput : public BinaryWriter::Spill {
 public:
  // The bytes of `out` go to a new file beside `target` from now on, when
  // they can (see above); when they cannot, Finish writes them whole.
  StreamedOutput(std::string target, BinaryWriter& out);
  ~StreamedOutput() override;
  StreamedOutput(const StreamedOutput&) = delete;
  StreamedOutput& operator=(const StreamedOutput&) = delete;

  // Writes the rest, syncs the file to the disk while `meanwhile` runs on
  // this thread, and puts it in place of the target; StopCantWrite for the
  // target when a write failed. The writer keeps its bytes.
  void Finish(const std::function<void()>& meanwhile);

  void Take(std::size_t offset, std::span<const std::uint8_t> bytes) override;
  void Settle() override;

 private:
  struct Piece {
    std::size_t offset;
    std::span<const std::uint8_t> bytes;
  };
  // The second thread: writes the pieces in the order taken.
  void WritePieces();
  void StopWriting();

  std::string target_;
  BinaryWriter& out_;
  std::optional<StagedOutput> output_;  // while the bytes are streamed
  std::FILE* file_ = nullptr;           // its file
  std::mutex mutex_;
  std::condition_variable work_;  // a piece is waiting, or the writing ends
  std::condition_variable idle_;  // every piece taken is written
  std::deque<Piece> pieces_;
  bool writing_ = false;  // a piece is being written
  bool ending_ = false;
  bool failed_ = false;  // a write failed: reported by Finish
  std::optional<SideTask> writer_;
};

}  // namespace toolkit
