#pragma once
// An existing file mapped whole into memory for reading and writing: a store
// into its bytes is a store into the file, with no system call per access.
// Where the system allows it, every page is made ready for writing when the
// file is opened, in one call, rather than by a fault at each first store.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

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

 private:
  MappedFile(std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  void Unmap();

  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace toolkit::platform
