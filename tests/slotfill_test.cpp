// slotfill: the slot file's size and content, the file it replaces, and
// its run-time error line and exit codes.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "slotfill/slot_file.hpp"
#include "support/fault_run.hpp"
#include "support/run.hpp"

namespace {

using testing_support::RunIn;
using testing_support::TempDir;

bool AllSlotsEmpty(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() != 12800000u) return false;
  for (auto b : bytes) {
    if (b != 0xFF) return false;
  }
  return true;
}

TEST(Slotfill, FillsOffsetsTmpWhateverWasThereAndIgnoresArguments) {
  TempDir dir;
  auto run = RunIn(dir.path(), "slotfill", {});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(AllSlotsEmpty(dir.ReadBytes("offsets.tmp")));

  // Longer, shorter and empty files are replaced whole.
  for (std::size_t size : {std::size_t{13000000}, std::size_t{10}, std::size_t{0}}) {
    dir.Write("offsets.tmp", std::vector<std::uint8_t>(size, 0x12));
    run = RunIn(dir.path(), "slotfill", {"other.tmp", "5"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(AllSlotsEmpty(dir.ReadBytes("offsets.tmp"))) << size;
  }
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"offsets.tmp"});
}

TEST(Slotfill, ReadOnlyFileGivesError005AndStaysAsItWas) {
  if (testing_support::ForeignPrograms())
    GTEST_SKIP() << "run without privileges on the native build";
  TempDir dir;
  dir.Write("offsets.tmp", std::string("old"));
  std::filesystem::permissions(dir / "offsets.tmp", std::filesystem::perms::owner_read);
  testing_support::OpenToAll(dir.path());
  testing_support::FaultOptions options;
  options.unprivileged = true;  // root may write a read-only file: run as nobody then
  const auto run = testing_support::RunWithFaults(dir.path(), "slotfill", {}, options);
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(run.output, "Runtime error 005 at 0000:0011.\r\n");
  EXPECT_EQ(dir.Read("offsets.tmp"), "old");
}

TEST(Slotfill, FailuresGiveTheirDosCodes) {
  TempDir dir;
  struct Case {
    std::string path;
    int code;
    const char* line;
  } cases[] = {
      {(dir / "no-such-folder" / "offsets.tmp").string(), 3, "Runtime error 003 at 0000:0011.\r\n"},
      {dir.path().string(), 5, "Runtime error 005 at 0000:0011.\r\n"},  // a folder
  };
  for (const auto& c : cases) {
    const auto failure = slotfill::FillSlotFile(c.path);
    ASSERT_TRUE(failure) << c.path;
    EXPECT_EQ(failure->code, c.code) << c.path;
    EXPECT_EQ(slotfill::RuntimeErrorLine(*failure), c.line);
  }
  // A device is never written to: /dev/full is refused before any write.
  if (std::filesystem::exists("/dev/full")) {
    const auto failure = slotfill::FillSlotFile("/dev/full");
    ASSERT_TRUE(failure);
    EXPECT_EQ(slotfill::RuntimeErrorLine(*failure), "Runtime error 005 at 0000:0011.\r\n");
  }
  EXPECT_EQ(slotfill::DosErrorCode(EMFILE), 4);
  EXPECT_EQ(slotfill::DosErrorCode(EROFS), 5);
  EXPECT_EQ(slotfill::DosErrorCode(ENOSPC), 101);
  EXPECT_EQ(slotfill::DosErrorCode(EIO), 31);
}

// A full disk (here a file-size limit: every write past 1 MB fails) is
// found at the write and keeps what was written.
TEST(Slotfill, AFullDiskGivesError101) {
  if (testing_support::ForeignPrograms()) GTEST_SKIP() << "file-size limits on the native build";
  TempDir dir;
  testing_support::FaultOptions options;
  options.file_size_limit = 1000000;
  const auto run = testing_support::RunWithFaults(dir.path(), "slotfill", {}, options);
  EXPECT_EQ(run.status, 101);
  EXPECT_EQ(run.output, "Runtime error 101 at 0000:0042.\r\n");
  EXPECT_EQ(std::filesystem::file_size(dir / "offsets.tmp"), 1000000u);
}

// A real file system too small for the table: the space slotfill reserves
// first cannot be had, and the run still fails at the write, as a full disk,
// with the blocks that fitted written.
TEST(Slotfill, ASmallFileSystemGivesError101) {
  TempDir dir;
  const auto mount_point = dir / "disk";
  std::filesystem::create_directory(mount_point);
  if (mount("shapekit-test", mount_point.c_str(), "tmpfs", 0, "size=2m") != 0) {
    GTEST_SKIP() << "no small file system can be mounted here";
  }
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{mount_point.string()};
  const auto failure = slotfill::FillSlotFile((mount_point / "offsets.tmp").string());
  ASSERT_TRUE(failure);
  EXPECT_EQ(slotfill::RuntimeErrorLine(*failure), "Runtime error 101 at 0000:0042.\r\n");
  const auto size = std::filesystem::file_size(mount_point / "offsets.tmp");
  EXPECT_GT(size, 0u);
  EXPECT_LT(size, 12800000u);
}

}  // namespace
