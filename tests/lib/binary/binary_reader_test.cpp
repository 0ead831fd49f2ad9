// Reading longs from bytes in memory: zeros past the end, runs of longs at
// once as one by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "binary/binary_reader.hpp"
#include "binary/binary_writer.hpp"
#include "support/fixture.hpp"

namespace {

using testing_support::Bytes;

TEST(BinaryReader, ReadsBeyondTheEndGiveZeros) {
  const auto bytes = Bytes().L(0x01020304).B(0xFF).bytes();
  toolkit::BinaryReader r(bytes);
  EXPECT_EQ(r.ReadLong(), 0x01020304);
  EXPECT_FALSE(r.End());
  EXPECT_EQ(r.ReadLong(), 0xFF);
  EXPECT_TRUE(r.End());
  EXPECT_EQ(r.ReadLong(), 0);
}

// A run of longs read or written at once is the long-by-long loop: from
// any start (before the file and past its end too) and with a ragged end;
// written over a part of the file and past its end.
TEST(BinaryReader, RunsOfLongsAreTheLongByLongLoop) {
  std::vector<std::uint8_t> bytes(11);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(0x91 + 13 * i);
  for (int start = -5; start <= 14; ++start) {
    for (std::size_t n = 0; n <= 4; ++n) {
      toolkit::BinaryReader bulk(bytes), single(bytes);
      bulk.Seek(start);
      single.Seek(start);
      std::vector<std::int32_t> got(n), want(n);
      bulk.ReadLongs(got);
      for (auto& v : want)
        v = single.ReadLong();
      ASSERT_EQ(got, want) << start << " " << n;
      ASSERT_EQ(bulk.Offset(), single.Offset());
      toolkit::BinaryWriter w_bulk, w_single;
      w_bulk.WriteText("0123456789abc");
      w_single.WriteText("0123456789abc");
      const auto at = static_cast<std::size_t>(start + 5);
      w_bulk.Seek(at);
      w_single.Seek(at);
      w_bulk.WriteLongs(want);
      for (const auto v : want)
        w_single.WriteLong(v);
      ASSERT_EQ(w_bulk.Bytes(), w_single.Bytes()) << start << " " << n;
      ASSERT_EQ(w_bulk.Offset(), w_single.Offset());
    }
  }
}

// The scan for a stop long gives what reading long by long gives, from any
// start (before the file too) and with a ragged end.
TEST(BinaryReader, ReadLongsUntilIsTheLongByLongLoop) {
  auto stop = [](std::int32_t v) { return v < 0; };
  for (int size = 0; size <= 13; ++size) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
      bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 5 == 3 ? 0x80 : 1 + i);
    for (int start = -5; start <= 15; ++start) {
      toolkit::BinaryReader fast(bytes), slow(bytes);
      fast.Seek(start);
      slow.Seek(start);
      for (int round = 0; round < 4; ++round) {
        std::int32_t v = 0;
        while (!stop(v) && !slow.End())
          v = slow.ReadLong();
        ASSERT_EQ(fast.ReadLongsUntil(stop), v) << size << " from " << start;
        ASSERT_EQ(fast.Offset(), slow.Offset()) << size << " from " << start;
      }
    }
  }
}

}  // namespace
