// Output written while it is built: the target changes only at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "binary/binary_writer.hpp"
#include "files/streamed_output.hpp"
#include "support/temp_dir.hpp"

namespace {

using testing_support::TempDir;

// About 1.5 MB of seeded longs, the first one and one in the middle patched
// at the end, as a writer patches a header and a section's size.
void BuildObject(toolkit::BinaryWriter& out) {
  std::mt19937 rng(7);
  out.WriteLong(0);
  for (int i = 0; i < 400000; ++i)
    out.WriteLong(static_cast<std::int32_t>(rng()));
  out.Seek(0);
  out.WriteLong(0x12345678);
  out.Seek(600002);
  out.WriteInt(-2);
  out.SeekEnd();
}

// The target becomes exactly the bytes written, once they are all there:
// until then it is the old file, and nothing else is in the folder.
TEST(StreamedOutput, TheTargetBecomesTheBytesWrittenAtTheEnd) {
  TempDir dir;
  dir.Write("out.3do", std::string("the user's old object"));
  const std::string target = (dir / "out.3do").string();
  toolkit::BinaryWriter out;
  toolkit::StreamedOutput object(target, out);
  BuildObject(out);
  // Nothing with a name is there but the old file while it is written: a
  // run killed now leaves nothing behind.
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"out.3do"});
  bool old_meanwhile = false;
  object.Finish([&] { old_meanwhile = dir.Read("out.3do") == "the user's old object"; });
  EXPECT_TRUE(old_meanwhile);
  EXPECT_EQ(dir.ReadBytes("out.3do"), out.Bytes());
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"out.3do"});
}

// A stop before the end (the object goes out of scope unfinished) leaves
// the old file and nothing else; the writer keeps its bytes and goes on.
TEST(StreamedOutput, AStopBeforeTheEndLeavesTheOldFile) {
  TempDir dir;
  dir.Write("out.3do", std::string("the user's old object"));
  toolkit::BinaryWriter out;
  {
    toolkit::StreamedOutput object((dir / "out.3do").string(), out);
    BuildObject(out);
  }
  EXPECT_EQ(dir.Read("out.3do"), "the user's old object");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"out.3do"});
  toolkit::BinaryWriter whole;
  BuildObject(whole);
  out.WriteLong(1);
  whole.WriteLong(1);
  EXPECT_EQ(out.Bytes(), whole.Bytes());
}

}  // namespace
