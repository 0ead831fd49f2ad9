// Files written whole, and a file that is cut short while it is mapped.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "files/files.hpp"
#include "platform/cleanup.hpp"
#include "support/temp_dir.hpp"

namespace {

// Objects are written in pieces: every byte arrives, at the piece edges and
// in a last piece cut short, whether the file is replaced or written beside
// a task run meanwhile.
TEST(FileWrite, ObjectsOfEverySizeArriveWhole) {
  testing_support::TempDir dir;
  const std::string path = (dir / "out.3do").string();
  std::mt19937 rng(7);
  for (const std::size_t size : {0u, 1u, 262143u, 262144u, 262145u, 1048576u, 3000001u}) {
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(rng());
    toolkit::WriteOutput(path, bytes);
    EXPECT_EQ(dir.ReadBytes("out.3do"), bytes) << size;
    std::reverse(bytes.begin(), bytes.end());
    bool ran = false;
    toolkit::WriteOutput(path, bytes, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(dir.ReadBytes("out.3do"), bytes) << size;
  }
}

#ifndef _WIN32
// A definition file that another program cuts short while it is mapped
// ends the run as a stop does: a message, status 1, and the run's temporary
// files removed (any other fault is no such stop).
TEST(FileTextDeathTest, AFileCutShortWhileMappedStopsTheRun) {
  testing_support::TempDir dir;
  const std::string path = (dir / "flavor.def").string();
  const std::string temporary = (dir / "offsets.tmp").string();
  dir.Write("flavor.def", std::string(3 * 4096, '7'));
  dir.Write("offsets.tmp", std::string("slots"));
  EXPECT_EXIT(
      {
        toolkit::platform::RegisterTemporary(temporary);
        const toolkit::FileText text = toolkit::ReadOwnFileText(path);
        if (!text.mapped) std::exit(3);
        if (truncate(path.c_str(), 0) != 0) std::exit(4);
        volatile char c = text.mapped->text()[2 * 4096];
        (void)c;
        std::exit(5);
      },
      testing::ExitedWithCode(1), "flavor.def was cut short by another program while it was read");
  EXPECT_FALSE(dir.Has("offsets.tmp"));
}
#endif

}  // namespace
