#include "slotfill/slot_file.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/files.hpp"

namespace slotfill {
namespace {

// Where each check sits; any fixed value of this form would do.
constexpr std::string_view kAtCreate = "0000:0011";
constexpr std::string_view kAtWrite = "0000:0042";
constexpr std::string_view kAtClose = "0000:0073";

bool IsDiskFull(int errnum) {
  if (errnum == ENOSPC || errnum == EFBIG) return true;
#ifdef EDQUOT
  if (errnum == EDQUOT) return true;
#endif
  return false;
}

}  // namespace

int DosErrorCode(int errnum) {
  switch (errnum) {
    case ENOENT:
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kNoFreeHandle;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kAccessDenied;
    default:
      return IsDiskFull(errnum) ? kDiskFull : kOtherFailure;
  }
}

std::optional<Failure> FillSlotFile(const std::string& path) {
  errno = 0;
  // Never through a link and never into a FIFO, a device or a folder of that
  // name: the table is written only as a regular file of the folder.
  const auto opened = toolkit::platform::OpenOwnToWrite(path);
  std::FILE* file = opened.file;
  if (file == nullptr) {
    if (opened.kind != toolkit::platform::FileKind::Missing)
      return Failure{kAccessDenied, kAtCreate};
    return Failure{DosErrorCode(errno), kAtCreate};
  }
  // Unbuffered: each block is one write, so a short write is seen at once.
  std::setvbuf(file, nullptr, _IONBF, 0);
  toolkit::platform::ReserveSpace(file, std::int64_t{kBlockSize} * kBlockCount);

  static std::array<unsigned char, kBlockSize> block;
  block.fill(0xFF);
  for (int i = 0; i < kBlockCount; ++i) {
    errno = 0;
    if (std::fwrite(block.data(), 1, block.size(), file) != block.size()) {
      const int errnum = errno;
      std::fclose(file);
      // A write that stores fewer bytes than asked is a full disk, whatever
      // the system says about it, unless it names another cause.
      const bool full = errnum == 0 || IsDiskFull(errnum);
      return Failure{full ? kDiskFull : DosErrorCode(errnum), kAtWrite};
    }
  }
  errno = 0;
  if (std::fclose(file) != 0) return Failure{DosErrorCode(errno), kAtClose};
  return std::nullopt;
}

std::string RuntimeErrorLine(const Failure& failure) {
  char code[4] = {static_cast<char>('0' + failure.code / 100 % 10),
                  static_cast<char>('0' + failure.code / 10 % 10),
                  static_cast<char>('0' + failure.code % 10), '\0'};
  std::string line = "Runtime error ";
  line += code;
  line += " at ";
  line += failure.location;
  line += ".\r\n";
  return line;
}

}  // namespace slotfill
