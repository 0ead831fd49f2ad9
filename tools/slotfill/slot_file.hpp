#pragma once
// The slot file offsets.tmp: 3,200,000 little-endian 32-bit slots, slot n at
// byte 4 x n, every one -1 (every byte 0xFF) when freshly made. It has no
// header and no trailer. reshape and trackfit use it as the table that maps
// a record's ID to its new offset.
//
// The file is written as 10 blocks of 1,280,000 bytes from one buffer that
// is filled once: the same bytes in fewer, larger writes take the file
// system about half the time. A failure is reported the way the old
// run-time library did: a DOS error code (3 path not found, 4 no free
// handle, 5 access denied, 101 disk full or a short write, 31 for anything
// else) and the line "Runtime error 005 at 0000:0042.", which names the code
// and the place the failure was found.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace slotfill {

inline constexpr std::size_t kBlockSize = 1280000;  // 320,000 slots
inline constexpr int kBlockCount = 10;
inline constexpr std::int64_t kFileSize = static_cast<std::int64_t>(kBlockSize) * kBlockCount;
inline constexpr const char* kFileName = "offsets.tmp";

inline constexpr int kPathNotFound = 3;
inline constexpr int kNoFreeHandle = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kOtherFailure = 31;
inline constexpr int kDiskFull = 101;

struct Failure {
  int code;                   // the DOS error code, also the exit status
  std::string_view location;  // "XXXX:XXXX", the place that found the failure
};

// The DOS error code for an errno value.
int DosErrorCode(int errnum);

// Creates or empties `path` and fills it with kFileSize bytes of 0xFF. A
// link, folder, FIFO or device of that name is access denied, and is left
// as it is. The first failing step ends the work; the file keeps what was
// written.
std::optional<Failure> FillSlotFile(const std::string& path);

// "Runtime error 005 at 0000:0042.\r\n"
std::string RuntimeErrorLine(const Failure& failure);

}  // namespace slotfill
