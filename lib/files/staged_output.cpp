/*
 * Carries an output from a new file beside its target, or an opened device or FIFO, to its final
 * place. The factory functions set up the handle and the temporary name, the caller writes and may
 * sync, and PutInPlace names, closes and renames, in that order. Until done_ is set the destructor
 * removes a named temporary file, so leaving early by a stop cleans up too; in_place_ keeps the
 * target itself from being renamed or removed.
 */
#include "files/staged_output.hpp"

#include <cerrno>
#include <utility>

#include "files/files.hpp"
#include "platform/durable.hpp"
#include "platform/files.hpp"
#include "platform/side_task.hpp"
#include "stop/fatal.hpp"

namespace toolkit {
namespace {

bool IsDeviceOrFifo(const std::string& target) {
  return platform::KindOf(target, platform::Links::Follow) == platform::FileKind::Other;
}

// No new file could be made beside `target`: a missing name there is a
// missing folder.
[[noreturn]] void StopCannotMakeBeside(const std::string& target) {
  if (errno == ENOENT) StopCantOpenBecause(target, "no such folder");
  StopCantOpen(target);
}

}  // namespace

StagedOutput::StagedOutput(std::string target, std::FILE* file, std::string temp)
    : target_(std::move(target)), temp_(std::move(temp)), file_(file) {}

StagedOutput StagedOutput::Beside(std::string target) {
  if (IsDeviceOrFifo(target)) {
    std::FILE* file = platform::OpenFile(target, "wb");
    if (file == nullptr) StopCantOpen(target);
    StagedOutput output(std::move(target), file, {});
    output.in_place_ = true;
    return output;
  }
  CheckCanBeReplaced(target);
  auto created = platform::CreateStagedBeside(target);
  if (!created) StopCannotMakeBeside(target);
  return StagedOutput(std::move(target), created->file, std::move(created->path));
}

StagedOutput StagedOutput::NamedBeside(std::string target) {
  CheckCanBeReplaced(target);
  auto created = platform::CreateExclusiveBeside(target);
  if (!created) StopCannotMakeBeside(target);
  return StagedOutput(std::move(target), created->file, std::move(created->path));
}

std::optional<StagedOutput> StagedOutput::UnnamedBeside(std::string target) {
  if (IsDeviceOrFifo(target)) return std::nullopt;
  std::FILE* file = platform::CreateUnnamedBeside(target);
  if (file == nullptr) return std::nullopt;
  return StagedOutput(std::move(target), file, {});
}

// With no handle, naming and closing have nothing to do, and Synced goes by the path instead.
StagedOutput StagedOutput::Adopt(std::string finished, std::string target) {
  return StagedOutput(std::move(target), nullptr, std::move(finished));
}

// The source is left without a handle and marked done, so its destructor neither closes the file
// nor removes the temporary one now owned here.
StagedOutput::StagedOutput(StagedOutput&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      file_(std::exchange(other.file_, nullptr)),
      in_place_(other.in_place_),
      done_(std::exchange(other.done_, true)) {}

StagedOutput::~StagedOutput() {
  if (file_ != nullptr) std::fclose(file_);  // a file without a name goes with its handle
  if (!done_ && !in_place_ && !temp_.empty()) platform::Remove(temp_);
}

bool StagedOutput::Close() {
  if (file_ == nullptr) return true;
  return std::fclose(std::exchange(file_, nullptr)) == 0;
}

void StagedOutput::Drop() {
  Close();
  if (!in_place_ && !temp_.empty()) platform::Remove(temp_);
  done_ = true;
}

void StagedOutput::Write(std::span<const std::uint8_t> bytes) {
  // The flush brings out a failure of buffered bytes here, while the target can still be named in
  // the stop.
  if (WriteInPieces(file_, bytes) && std::fflush(file_) == 0) return;
  // Drop closes and removes files, which may change errno; the reason for the failed write is put
  // back for the message.
  const int error = errno;
  Drop();
  errno = error;
  StopCantWrite(target_);
}

bool StagedOutput::TryToName() {
  // Nothing to name: it has a name already, is written in place, or is closed.
  if (!temp_.empty() || in_place_ || file_ == nullptr) return true;
  auto name = platform::NameUnnamedBeside(file_, target_);
  if (!name) return false;
  temp_ = std::move(*name);
  return true;
}

const std::string& StagedOutput::Name() {
  if (!TryToName()) {
    const int error = errno;
    Drop();
    errno = error;
    StopCantWrite(target_);
  }
  return temp_;
}

bool StagedOutput::Synced() const {
  if (in_place_) return true;
  return file_ != nullptr ? platform::SyncFile(file_) : platform::SyncPath(temp_);
}

void StagedOutput::SyncNow() const {
  if (!Synced()) StopCantWrite(target_);
}

void StagedOutput::PutInPlace() {
  if (done_) return;
  if (in_place_) {
    done_ = true;
    if (!Close()) StopCantWrite(target_);
    return;
  }
  Name();
  if (!Close()) {
    Drop();
    StopCantWrite(target_);
  }
  // Set before the rename, so the destructor no longer touches temp_; the failure branch below
  // must remove it itself.
  done_ = true;
  // The new file takes the place of the old one with its mode (a private
  // file stays private) and, as root, its owner.
  if (!platform::MatchMode(temp_, target_) || !platform::RenameReplacing(temp_, target_)) {
    const int error = errno;
    platform::Remove(temp_);
    errno = error;
    StopCantWrite(target_);
  }
}

void StagedOutput::SyncAndPutInPlace(const std::function<void()>& meanwhile) {
  if (in_place_) {
    PutInPlace();
    if (meanwhile) meanwhile();
    return;
  }
  // The handle stays open until Wait returns, as the sync uses it. A stop from either side skips
  // PutInPlace, and the destructor then discards the new file.
  SideTask sync([&] { SyncNow(); });
  if (meanwhile) meanwhile();
  sync.Wait();
  PutInPlace();  // while the sync's thread ends
}

}  // namespace toolkit
