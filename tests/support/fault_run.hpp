#pragma once
// Runs of the built programs under a fault of the machine: a file-size
// limit (the disk is full for every file the program writes), a kill at a
// chosen moment, a changed PATH, or no privileges (so that permission bits
// hold even when the tests run as root).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run.hpp"

namespace testing_support {

// How many times a timing-dependent test tries its case: `ci` in the suite,
// or SHAPEKIT_SOAK_RUNS when that is set (a local soak).
int SoakRuns(int ci);

// The fault tests start the programs themselves (fork, limits, signals, no
// privileges): they run on the native build only, not on programs that a
// runner such as wine starts.
class NativePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ForeignPrograms()) GTEST_SKIP() << "faults of the machine are tested on the native build";
  }
};

// True when the programs are built without optimisation or with a
// sanitizer, and run ten times slower or more: the fault tests then work on
// smaller objects, and the ones that must write more than offsets.tmp holds
// are left to the optimised build.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSlowBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSlowBuild = true;
#else
inline constexpr bool kSlowBuild = false;
#endif
#else
inline constexpr bool kSlowBuild = false;
#endif

struct FaultOptions {
  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored: a write past the limit
  // fails with EFBIG, as on a full disk. Only the soft limit is set, so that
  // a helper may lift it for itself (see CopyWithUnlimitedSlotfill).
  std::optional<std::uint64_t> file_size_limit;
  // kill_signal once this much time has passed since the start.
  std::optional<std::chrono::microseconds> kill_after;
  // kill_signal as soon as this returns true (polled about every 50 us).
  std::function<bool()> kill_when;
  // The signal that kill_after and kill_when send, to the program and every
  // program it started (its process group), or to the program alone.
  int kill_signal = 9;
  bool kill_group = true;
  // The child's PATH; an empty string leaves it unset.
  std::optional<std::string> path;
  // When the tests run as root, the child runs as nobody, so that a
  // read-only folder or file cannot be written by it.
  bool unprivileged = false;
};

struct FaultRunResult {
  int status = -1;      // exit status, -1 when it did not exit normally
  int end_signal = 0;   // the signal that ended it, when one did
  bool killed = false;  // our signal was sent (SIGKILL ends it)
  std::string output;   // standard output and standard error together
  std::chrono::microseconds elapsed{0};
};

// As RunIn, under the given faults. `program` is a name in build/bin or a path.
FaultRunResult RunWithFaults(const std::filesystem::path& dir, const std::string& program,
                             const std::vector<std::string>& args, const FaultOptions& options);

// Copies `programs` into `bin` and puts beside them, as their slotfill, a
// script that lifts the file-size limit and runs the real slotfill: under a
// limit, offsets.tmp is then written whole and every other file is not.
void CopyWithUnlimitedSlotfill(const std::filesystem::path& bin,
                               const std::vector<std::string>& programs);

// True when the tests run as root.
bool RunningAsRoot();
// Lets every user write into the folder (for runs without privileges).
void OpenToAll(const std::filesystem::path& dir);

// The files of a folder with their exact contents, for before/after checks.
using FolderImage = std::vector<std::pair<std::string, std::string>>;
FolderImage ImageOf(const std::filesystem::path& dir);
// Temporary files that a program left beside its targets: names with
// ".tmp" followed by a digit (never "offsets.tmp" itself).
std::vector<std::string> LeftoverTemporaries(const std::filesystem::path& dir);

}  // namespace testing_support
