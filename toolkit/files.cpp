#include "toolkit/files.hpp"

#include <memory>

#include "toolkit/fatal.hpp"
#include "toolkit/platform/files.hpp"

namespace toolkit {
namespace {

// Lets a FilePtr close its file when a stop is thrown halfway.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Writes a new temporary file beside `target` and returns its name; the
// target is not touched.
std::string WriteTemporary(const std::string& target, std::span<const std::uint8_t> bytes) {
  auto created = platform::CreateExclusiveBeside(target);
  if (!created) FileError(target);
  FilePtr file(created->file);
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  ok = ok && platform::SyncFile(file.get());
  ok = std::fclose(file.release()) == 0 && ok;
  if (!ok) {
    platform::Remove(created->path);
    WriteError(target);
  }
  return created->path;
}

// The whole file into `bytes` (a vector of bytes or a string).
template <typename Bytes>
Bytes ReadWhole(const std::string& path) {
  FilePtr file(platform::OpenFile(path, "rb"));
  if (!file) FileError(path);
  // The size the file has now, where it can be told: the bytes are then
  // read in one go into memory taken once. Whatever the file holds beyond
  // it (a file still growing, a pipe) is read in blocks after it.
  std::int64_t expected = 0;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) {
    expected = static_cast<std::int64_t>(std::ftell(file.get()));
    if (expected < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) expected = 0;
  }
  if (expected > kMaxInputSize) {
    QuickEnd(0, 0, "File " + path + " is too large (2 GiB or more)");
  }
  Bytes bytes(static_cast<std::size_t>(expected), 0);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  char block[1 << 16];
  for (;;) {
    const std::size_t n = std::fread(block, 1, sizeof block, file.get());
    bytes.insert(bytes.end(), block, block + n);
    if (static_cast<std::int64_t>(bytes.size()) > kMaxInputSize) {
      QuickEnd(0, 0, "File " + path + " is too large (2 GiB or more)");
    }
    if (n < sizeof block) break;
  }
  if (std::ferror(file.get())) FileError(path);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  return ReadWhole<std::vector<std::uint8_t>>(path);
}

std::string ReadWholeText(const std::string& path) {
  return ReadWhole<std::string>(path);
}

std::int32_t GetFileSize(const std::string& path) {
  FilePtr file(platform::OpenFile(path, "rb"));
  if (!file) FileError(path);
  std::int64_t size = 0;
  std::uint8_t block[1 << 16];
  // Seeking to the end is not reliable for every kind of file (pipes, some
  // devices); reading is, and the converters read the file next anyway.
  if (std::fseek(file.get(), 0, SEEK_END) == 0) {
    size = static_cast<std::int64_t>(std::ftell(file.get()));
  }
  if (size <= 0) {
    std::rewind(file.get());
    size = 0;
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file.get())) > 0) {
      size += static_cast<std::int64_t>(n);
      if (size > kMaxInputSize) break;
    }
  }
  if (size > kMaxInputSize || size < 0) {
    QuickEnd(0, 0, "File " + path + " is too large (2 GiB or more)");
  }
  return static_cast<std::int32_t>(size);
}

bool FileExists(const std::string& path) {
  return platform::Exists(path);
}

void ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes) {
  StagedFile staged(path, bytes);
  staged.Commit();
}

StagedFile::StagedFile(std::string target, std::span<const std::uint8_t> bytes)
    : target_(std::move(target)) {
  temp_ = WriteTemporary(target_, bytes);
}

// Takes over a file that is already finished: nothing is written or synced here, but from now on
// it is removed unless Commit is called.
StagedFile StagedFile::Adopt(std::string finished, std::string target) {
  StagedFile staged;
  staged.target_ = std::move(target);
  staged.temp_ = std::move(finished);
  return staged;
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      committed_(other.committed_) {
  // The source's temp_ may still hold the name after the move; marked as committed, its destructor
  // leaves the file alone.
  other.committed_ = true;
}

StagedFile::~StagedFile() {
  if (!committed_ && !temp_.empty()) platform::Remove(temp_);
}

void StagedFile::Commit() {
  if (committed_) return;
  if (!platform::RenameReplacing(temp_, target_)) {
    platform::Remove(temp_);
    committed_ = true;
    WriteError(target_);
  }
  committed_ = true;
}

bool RemoveFile(const std::string& path) {
  return platform::Remove(path);
}

}  // namespace toolkit
