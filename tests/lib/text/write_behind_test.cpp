// Text written a block behind on a second thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "support/temp_dir.hpp"
#include "text/write_behind.hpp"

namespace {

using testing_support::TempDir;

// Blocks of every length reach the file whole and in order, although the
// buffer given back is written over at once each time.
TEST(WriteBehind, BlocksReachTheFileInOrderWhileTheNextIsMade) {
  TempDir dir;
  const std::string path = (dir / "text.def").string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::string expected;
  {
    toolkit::WriteBehind behind(file);
    std::mt19937 random(7);
    std::string block;
    for (int n = 0; n < 400; ++n) {
      // Longer than the length handed over, as the room of a LineWriter is.
      const std::size_t length = random() % 70000;
      block.assign(length + random() % 100, '?');
      for (std::size_t i = 0; i < length; ++i)
        block[i] = static_cast<char>('a' + (n + i) % 26);
      expected.append(block, 0, length);
      ASSERT_TRUE(behind.Hand(block, length));
      block.assign(block.size(), '#');  // the stale buffer is the caller's again
    }
    ASSERT_TRUE(behind.Drain());
  }
  std::fclose(file);
  EXPECT_TRUE(dir.Read("text.def") == expected);
}

#ifndef _WIN32
// A write that fails is reported by the next call, and by every one after.
TEST(WriteBehind, AFailedWriteIsReportedByTheNextCall) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  std::FILE* file = std::fopen("/dev/full", "wb");
  ASSERT_NE(file, nullptr);
  std::setvbuf(file, nullptr, _IONBF, 0);
  for (const int blocks_here : {0, toolkit::WriteBehind::kBlocksHere}) {
    SCOPED_TRACE(blocks_here);
    toolkit::WriteBehind behind(file, blocks_here);
    std::string block(10000, 'x');
    behind.Hand(block, 5000);
    EXPECT_FALSE(behind.Drain());
    block.assign(10000, 'y');
    EXPECT_FALSE(behind.Hand(block, 5000));
    EXPECT_FALSE(behind.Drain());
    EXPECT_FALSE(behind.WriteLast(block, 100));
  }
  std::fclose(file);
}
#endif

}  // namespace
