// Writing bytes in memory: room made ready beforehand, and the bytes handed
// on to a spill while they are written.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "binary/binary_writer.hpp"

namespace {

// Room made ready beforehand changes nothing of what is written: the bytes
// are exactly those written, patches and gaps included, within the room and
// past it, whether all of the room is touched or only its start.
TEST(BinaryWriter, RoomTouchedBeforehandKeepsTheBytesExact) {
  const std::pair<std::size_t, std::size_t> rooms[] = {
      {0, 0}, {6, 6}, {100000, 100000}, {100000, 3}, {6, 0}};
  for (const auto& [room, touched] : rooms) {
    toolkit::BinaryWriter out;
    out.ReserveTouched(room, touched);
    out.WriteLong(0x01020304);
    out.WriteInt(-2);
    out.Seek(0);
    out.WriteShort(0xAA);
    out.SeekEnd();
    out.Seek(out.Size() + 2);  // a gap of two zeros
    out.WriteShort(7);
    EXPECT_EQ(out.Bytes(), (std::vector<std::uint8_t>{0xAA, 3, 2, 1, 0xFE, 0xFF, 0, 0, 7}))
        << room << " " << touched;
  }
}

// A spill that hands bytes on only when it settles, as a writing thread that
// lags behind would, and that checks the writer's promise meanwhile: the
// bytes it took are neither changed nor moved before it settles.
struct LaggingSpill : toolkit::BinaryWriter::Spill {
  struct Taken {
    std::size_t offset;
    std::span<const std::uint8_t> bytes;
    std::vector<std::uint8_t> copy;
  };
  std::vector<std::uint8_t> file;
  std::vector<Taken> pending;
  int takes = 0;
  void Take(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    pending.push_back({offset, bytes, {bytes.begin(), bytes.end()}});
    ++takes;
  }
  void Settle() override {
    for (const Taken& t : pending) {
      ASSERT_TRUE(std::equal(t.bytes.begin(), t.bytes.end(), t.copy.begin(), t.copy.end()))
          << "bytes at " << t.offset << " changed before the spill settled";
      if (file.size() < t.offset + t.bytes.size()) file.resize(t.offset + t.bytes.size());
      std::copy(t.bytes.begin(), t.bytes.end(), file.begin() + static_cast<long>(t.offset));
    }
    pending.clear();
  }
};

// Bytes handed on while they are written add up, laid out by offset, to
// exactly the bytes written: seeded runs of every kind of write, with
// patches of bytes already handed on, gaps past the end and a buffer that
// outgrows its room, for pieces of several sizes.
TEST(BinaryWriter, SpilledBytesAreTheBytesWritten) {
  for (const std::size_t piece :
       {std::size_t{2}, std::size_t{7}, std::size_t{64}, std::size_t{4096}}) {
    for (const std::size_t room : {std::size_t{0}, std::size_t{300}, std::size_t{1} << 20}) {
      for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message()
                     << "piece " << piece << " room " << room << " seed " << seed);
        std::mt19937 rng(seed);
        toolkit::BinaryWriter plain, spilled;
        LaggingSpill spill;
        spilled.ReserveTouched(room, seed == 3 ? room / 3 : room);  // a third touched
        spilled.SpillTo(spill, piece);
        auto both = [&](const auto& write) {
          write(plain);
          write(spilled);
        };
        for (int op = 0; op < 3000; ++op) {
          const unsigned r = rng() % 100;
          const auto v = static_cast<std::int32_t>(rng());
          if (r < 30) {
            both([&](toolkit::BinaryWriter& w) { w.WriteLong(v); });
          } else if (r < 45) {
            both([&](toolkit::BinaryWriter& w) { w.WriteInt(static_cast<std::int16_t>(v)); });
          } else if (r < 55) {
            both([&](toolkit::BinaryWriter& w) { w.WriteShort(static_cast<std::uint8_t>(v)); });
          } else if (r < 70) {
            const std::vector<std::int32_t> longs(rng() % 40, v);
            both([&](toolkit::BinaryWriter& w) { w.WriteLongs(longs); });
          } else if (r < 80) {
            const std::string text(rng() % 50, static_cast<char>('a' + rng() % 26));
            both([&](toolkit::BinaryWriter& w) { w.WriteText(text); });
          } else if (r < 97 && plain.Size() > 0) {
            // A patch somewhere before the end (it may run past it), then on at the end.
            const std::size_t at = rng() % plain.Size();
            both([&](toolkit::BinaryWriter& w) {
              w.Seek(at);
              w.WriteLong(v);
              w.SeekEnd();
            });
          } else {
            // A gap of zeros past the end; the writing goes on after it.
            const std::size_t at = plain.Size() + rng() % 9;
            both([&](toolkit::BinaryWriter& w) {
              w.Seek(at);
              w.WriteInt(static_cast<std::int16_t>(v));
            });
          }
        }
        const int taken_while_writing = spill.takes;
        spilled.FinishSpill();
        const std::vector<std::uint8_t>& want = plain.Bytes();
        EXPECT_GT(taken_while_writing, 0);
        EXPECT_TRUE(spill.pending.empty());
        EXPECT_EQ(spill.file, want);
        EXPECT_EQ(spilled.Bytes(), want);
      }
    }
  }
}

}  // namespace
