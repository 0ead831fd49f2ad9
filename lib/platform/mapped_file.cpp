#include "platform/mapped_file.hpp"

#include <algorithm>
#include <utility>

#include "platform/cleanup.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#endif
#include <cstdint>

namespace toolkit::platform {
namespace {

#ifdef _WIN32
std::wstring Wide(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}
#endif

}  // namespace

std::optional<MappedFile> MappedFile::Open(const std::string& path, std::int64_t expected) {
  if (expected <= 0 || static_cast<unsigned long long>(expected) > SIZE_MAX) return std::nullopt;
#ifdef _WIN32
  // Sharing delete access lets the file be removed once it is unmapped.
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
      !GetFileSizeEx(file, &size) || size.QuadPart != expected) {
    CloseHandle(file);
    return std::nullopt;
  }
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
  CloseHandle(file);  // the mapping keeps the file open
  if (mapping == nullptr) return std::nullopt;
  void* view = MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0);
  CloseHandle(mapping);  // the view keeps the mapping
  if (view == nullptr) return std::nullopt;
  return MappedFile(static_cast<std::uint8_t*>(view), static_cast<std::size_t>(size.QuadPart));
#else
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != expected) {
    close(fd);
    return std::nullopt;
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);  // the mapping keeps the file
  if (view == MAP_FAILED) return std::nullopt;
  return MappedFile(static_cast<std::uint8_t*>(view), size);
#endif
}

void MappedFile::PrepareForWriting(std::size_t n) const {
  n = std::min(n, size_);
  if (n == 0) return;
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it
#endif
  // The mapping starts on a page boundary; the length need not end on one.
  if (madvise(data_, n, MADV_POPULATE_WRITE) == 0) return;
#endif
#ifndef _WIN32
  madvise(data_, n, MADV_WILLNEED);
#endif
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Unmap();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() {
  Unmap();
}

void MappedFile::Unmap() {
  if (data_ == nullptr) return;
#ifdef _WIN32
  UnmapViewOfFile(data_);
#else
  munmap(data_, size_);
#endif
  data_ = nullptr;
  size_ = 0;
}

std::optional<MappedText> MappedText::Map(std::FILE* file, std::int64_t size,
                                          const std::string& name) {
#ifdef _WIN32
  (void)file;
  (void)size;
  (void)name;
  return std::nullopt;
#else
  if (file == nullptr || size <= 0 || static_cast<unsigned long long>(size) > SIZE_MAX) {
    return std::nullopt;
  }
  const int fd = fileno(file);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != size) {
    return std::nullopt;
  }
  const auto bytes = static_cast<std::size_t>(size);
  int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
  flags |= MAP_POPULATE;  // the pages in one call, not a fault each
#endif
  void* view = mmap(nullptr, bytes, PROT_READ, flags, fd, 0);
  if (view == MAP_FAILED) return std::nullopt;
  // A file still growing is read as a stream, to its end.
  char more;
  if (pread(fd, &more, 1, static_cast<off_t>(size)) != 0) {
    munmap(view, bytes);
    return std::nullopt;
  }
  WatchMapping(view, bytes, name + " was cut short by another program while it was read");
  return MappedText(static_cast<const char*>(view), bytes);
#endif
}

MappedText::MappedText(MappedText&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedText::~MappedText() {
#ifndef _WIN32
  if (data_ == nullptr) return;
  UnwatchMapping(data_);
  munmap(const_cast<char*>(data_), size_);
#endif
}

}  // namespace toolkit::platform
