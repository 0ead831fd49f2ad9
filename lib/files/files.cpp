/*
 * Reads whole inputs, checks names and puts outputs in place, with failures turned into stops that
 * name the file. The readers open through the platform layer and pass the result to OpenedOrStop,
 * directly or by way of ReadWhole, or map the file where that works. Opening decides whether links
 * are followed: inputs follow them, the program's own files refuse them. File outputs are staged
 * beside their target and synced before they take its name, while standard output is written
 * directly.
 */
#include "files/files.hpp"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "files/staged_output.hpp"
#include "platform/cleanup.hpp"
#include "platform/durable.hpp"
#include "platform/files.hpp"
#include "stop/fatal.hpp"

namespace toolkit {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

// Gives up at the first short write and leaves the report to the caller, who knows the file's
// name.
bool WriteInPieces(std::FILE* file, std::span<const std::uint8_t> bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += kWritePiece) {
    const std::size_t n = std::min(kWritePiece, bytes.size() - at);
    if (std::fwrite(bytes.data() + at, 1, n, file) != n) return false;
  }
  return true;
}

namespace {

// The message of a name that is refused because of what it is.
std::string NotRegularMessage(const std::string& name, platform::FileKind kind) {
  switch (kind) {
    case platform::FileKind::Folder:
      return name + " is a folder";
    case platform::FileKind::Link:
      return name + " is a link: it is not followed";
    default:
      return name + " is not a regular file";
  }
}

[[noreturn]] void StopTooLarge(const std::string& name) {
  StopRun("File " + name + " is too large (2 GiB or more)");
}

// The whole of an opened file into `bytes` (a vector of bytes or a string),
// read once: a pipe gives its bytes as they come.
// The file that was opened, or the stop for what could not be: a name
// refused for what it is, a file that is not there or not readable, a
// regular file of 2 GiB or more.
FilePtr OpenedOrStop(const std::string& name, platform::Opened opened) {
  if (opened.file == nullptr) {
    if (opened.kind != platform::FileKind::Missing) {
      StopRun(NotRegularMessage(name, opened.kind));
    }
    StopCantOpen(name);
  }
  // Owned before the size check, so that a stop thrown there still closes the file.
  FilePtr file(opened.file);
  if (opened.size > kMaxInputSize) StopTooLarge(name);
  return file;
}

platform::Opened OpenInput(const std::string& name) {
  return name == kStandardInput ? platform::OpenStandardInput()
                                : platform::OpenToRead(name, platform::Links::Follow);
}

template <typename Bytes>
Bytes ReadWhole(const std::string& name, platform::Opened opened) {
  // A regular file's size is known: its bytes are then read in one go into
  // memory taken once. Whatever it holds beyond that (a file still growing)
  // and the whole of a stream are read in blocks.
  const std::int64_t expected = std::max<std::int64_t>(opened.size, 0);
  // Comes before the allocation, so a file over the limit is refused before memory is taken for
  // it.
  const FilePtr file = OpenedOrStop(name, opened);
  Bytes bytes(static_cast<std::size_t>(expected), 0);
  // Shrinks to what really came, in case the file got shorter since its size was taken.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  char block[1 << 16];
  // A regular file of 100 bytes is complete by now: the first pass reads 0 bytes and ends the
  // loop. A stream starts here with nothing and grows by up to 64 KiB a pass, so it exceeds the
  // limit by less than one block before it is stopped.
  for (;;) {
    const std::size_t n = std::fread(block, 1, sizeof block, file.get());
    bytes.insert(bytes.end(), block, block + n);
    if (static_cast<std::int64_t>(bytes.size()) > kMaxInputSize) StopTooLarge(name);
    if (n < sizeof block) break;
  }
  // A short read ends the loop on an error just as at the end of the file; this tells the two
  // apart.
  if (std::ferror(file.get())) StopCantOpen(name);
  return bytes;
}

// An opened file mapped, or read as ReadWhole reads it.
FileText MappedOrRead(const std::string& name, platform::Opened opened) {
  // A failed open, an empty file, a stream without a size and a file over the limit all skip the
  // mapping and go to ReadWhole, which also issues the stops.
  if (opened.file != nullptr && opened.size > 0 && opened.size <= kMaxInputSize) {
    if (auto mapped = platform::MappedText::Map(opened.file, opened.size, name)) {
      // The stream is closed here only once the mapping exists; if mapping fails it stays open and
      // ReadWhole takes it over.
      std::fclose(opened.file);
      return {{}, std::move(mapped)};
    }
  }
  return {ReadWhole<std::string>(name, opened), std::nullopt};
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  return ReadWhole<std::vector<std::uint8_t>>(path,
                                              platform::OpenToRead(path, platform::Links::Follow));
}

std::string ReadWholeText(const std::string& path) {
  return ReadWhole<std::string>(path, platform::OpenToRead(path, platform::Links::Follow));
}

std::vector<std::uint8_t> ReadInput(const std::string& name) {
  return ReadWhole<std::vector<std::uint8_t>>(name, OpenInput(name));
}

// The member is a plain pointer, so release() hands the open file over and the destructor closes
// it.
InputPieces::InputPieces(const std::string& name)
    : name_(name), file_(OpenedOrStop(name, OpenInput(name)).release()) {}

InputPieces::~InputPieces() {
  if (file_ != nullptr) std::fclose(file_);
}

// Hands the input to `take` one piece at a time. Pieces are cut by size alone, so a line can be
// split between two calls, and the view is good only during the call because the buffer is reused.
void InputPieces::ReadEach(const std::function<void(std::string_view)>& take) {
  std::vector<char> piece(kPiece);
  std::optional<FatalStop> held;
  std::int64_t total = 0;
  for (;;) {
    const std::size_t n = std::fread(piece.data(), 1, piece.size(), file_);
    total += static_cast<std::int64_t>(n);
    if (total > kMaxInputSize) StopTooLarge(name_);
    if (n > 0 && !held) {
      try {
        take(std::string_view(piece.data(), n));
      } catch (FatalStop& stop) {
        // After the first stop from `take` the rest is still read but no longer handed on. An
        // input that proves too large or unreadable is therefore reported ahead of what `take`
        // found in it.
        held = std::move(stop);
      }
    }
    if (n < piece.size()) break;
  }
  if (std::ferror(file_)) StopCantOpen(name_);
  if (held) throw *held;
}

std::string ReadOwnText(const std::string& name) {
  return ReadWhole<std::string>(name, platform::OpenToRead(name, platform::Links::Refuse));
}

FileText ReadOwnFileText(const std::string& name) {
  return MappedOrRead(name, platform::OpenToRead(name, platform::Links::Refuse));
}

FileText ReadInputFileText(const std::string& name) {
  // Standard input is read whole without trying to map it.
  if (name == kStandardInput)
    return {ReadWhole<std::string>(name, platform::OpenStandardInput()), {}};
  return MappedOrRead(name, platform::OpenToRead(name, platform::Links::Follow));
}

// A missing file passes, since it can still be created; a folder, a link or anything else that is
// not a regular file stops.
void CheckOwnFile(const std::string& name) {
  const auto kind = platform::KindOf(name, platform::Links::Refuse);
  if (kind != platform::FileKind::Missing && kind != platform::FileKind::Regular) {
    StopRun(NotRegularMessage(name, kind));
  }
}

// Unlike CheckOwnFile, this follows links and needs the file to exist.
void CheckRegularFile(const std::string& path) {
  const auto kind = platform::KindOf(path, platform::Links::Follow);
  if (kind == platform::FileKind::Missing) StopCantOpen(path);
  if (kind != platform::FileKind::Regular) StopRun(NotRegularMessage(path, kind));
}

// Returns an open file that the caller has to close; it does not return when the open fails.
std::FILE* CreateOwnFile(const std::string& name) {
  const platform::Opened opened = platform::OpenOwnToWrite(name);
  if (opened.file != nullptr) return opened.file;
  if (opened.kind != platform::FileKind::Missing) StopRun(NotRegularMessage(name, opened.kind));
  StopCantOpen(name);
}

bool SameFile(const std::string& a, const std::string& b) {
  const auto id = [](const std::string& name) {
    return name == kStandardInput ? platform::IdOfStandardInput() : platform::IdOf(name);
  };
  const auto first = id(a);
  // The first name must have an identity, so two names that both lack one do not count as the same
  // file.
  return first && first == id(b);
}

// The identity test catches a path that is spelled differently but leads to the same file.
bool NamesEntryHere(const std::string& path, std::string_view name) {
  return platform::NamesEntryHere(path, name) || SameFile(path, std::string(name));
}

void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes,
                 const std::function<void()>& meanwhile) {
  StagedOutput output = StagedOutput::Beside(path);
  output.Write(bytes);
  // Without `meanwhile` the sync is finished first and the file then put in place; with it, both
  // steps and the callback are left to one call.
  if (meanwhile) {
    output.SyncAndPutInPlace(meanwhile);
    return;
  }
  output.SyncNow();
  output.PutInPlace();
}

void WriteStandardOutput(std::span<const std::uint8_t> bytes) {
  // What the screen has written so far goes first.
  std::fflush(stdout);
  FilePtr file(platform::OpenStandardOutput());
  bool ok = file && WriteInPieces(file.get(), bytes);
  // fclose stands before `&& ok` so that it runs even after a failed write. Its result counts
  // because buffered bytes may fail to go out only at the close, and release() keeps the deleter
  // from closing again.
  ok = (!file || std::fclose(file.release()) == 0) && ok;
  if (!ok) StopCantWrite(std::string(kStandardOutputName));
}

void WriteNamedOutput(const std::string& name, std::span<const std::uint8_t> bytes) {
  if (name == kStandardOutput) {
    WriteStandardOutput(bytes);
  } else {
    WriteOutput(name, bytes);
  }
}

std::string NameOfOutput(const std::string& name) {
  return name == kStandardOutput ? std::string(kStandardOutputName) : name;
}

// Records, for an interruption, whether the file already has its new contents. Standard output has
// no earlier file to speak of.
void SayWhatIsLeft(const std::string& name, bool written) {
  if (name == kStandardOutput) return;
  platform::SayWhenInterrupted(name + (written ? " was already in place" : " was left as it was"));
}

bool FileExists(const std::string& path) {
  return platform::Exists(path);
}

void CheckCanBeReplaced(const std::string& path) {
  if (!platform::Exists(path)) return;
  // "r+b" asks for write access without creating or emptying the file, so the existing contents
  // survive the check.
  std::FILE* existing = platform::OpenFile(path, "r+b");
  if (existing == nullptr) {
    if (errno == EACCES || errno == EPERM) StopCantOpenBecause(path, "read-only");
    StopCantOpen(path);
  }
  std::fclose(existing);
}

// "parts/box.dat" with ".def" gives "box.def". The folder is cut off first, so a dot in a folder's
// name is not taken for an extension, and a leading dot does not count either: ".box" becomes
// ".box.def".
std::string NameInCurrentFolder(const std::string& path, std::string_view extension) {
  const auto slash = path.find_last_of("/\\");
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = base.rfind('.');
  std::string name = dot != std::string::npos && dot > 0 ? base.substr(0, dot) : base;
  return name.append(extension);
}

bool RemoveFile(const std::string& path) {
  return platform::Remove(path);
}

}  // namespace toolkit
