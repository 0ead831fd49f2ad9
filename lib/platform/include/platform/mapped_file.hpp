#pragma once
// An existing file mapped whole into memory for reading and writing: a store
// into its bytes is a store into the file, with no system call per access.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace toolkit::platform {

class MappedFile {
 public:
  // Maps the whole file, which must be a regular file of `size` bytes
  // (more than 0) reached without a link; nothing when it is anything else,
  // cannot be opened for reading and writing or cannot be mapped. A FIFO of
  // that name is not waited for.
  static std::optional<MappedFile> Open(const std::string& path, std::int64_t size);

  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  // Unmaps the file; what was stored stays in it.
  ~MappedFile();

  std::span<std::uint8_t> bytes() const { return {data_, size_}; }

  // Makes the pages of the first `n` bytes ready for writing in one call,
  // where the system allows it, rather than by a fault at each first store
  // (the file system's work for each, some microseconds, can cost more than
  // the stores). Pages beyond them, or on other systems, fault in as they
  // are first written. Only a matter of time: the bytes stay as they are.
  void PrepareForWriting(std::size_t n) const;

 private:
  MappedFile(std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  void Unmap();

  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// A regular file mapped whole for reading only: its bytes without a copy.
// The pages are the system's cache of the file, so a file of megabytes
// costs no fresh memory to read. Should another program cut the file short
// while it is mapped, the run stops (WatchMapping); a file that grows is
// not mapped.
class MappedText {
 public:
  // Maps the regular file open as `file`, of `size` bytes (more than 0),
  // without moving its position; nothing where it cannot be mapped (on
  // Windows, a file that is not regular or has another size now, or more
  // bytes than `size`). `name` is the file's name in the stop.
  static std::optional<MappedText> Map(std::FILE* file, std::int64_t size, const std::string& name);

  MappedText(MappedText&& other) noexcept;
  MappedText& operator=(MappedText&&) = delete;
  MappedText(const MappedText&) = delete;
  ~MappedText();

  std::string_view text() const { return {data_, size_}; }

 private:
  MappedText(const char* data, std::size_t size) : data_(data), size_(size) {}

  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace toolkit::platform
