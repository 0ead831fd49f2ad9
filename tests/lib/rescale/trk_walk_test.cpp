// The TRK walk: which fields are scaled by which factor, the record runs the
// header's counts give, and the files it refuses.
#include <gtest/gtest.h>

#include "rescale/trk_walk.hpp"
#include "stop/fatal.hpp"
#include "support/fixture.hpp"
#include "support/trk_builder.hpp"

namespace {

using rescale::RescaleTrk;
using testing_support::Bytes;
using testing_support::Hex;
using testing_support::Segment;
using testing_support::TrkBuilder;

constexpr std::int32_t kUnset = static_cast<std::int32_t>(0xCCCCCCCCu);

std::int32_t LongAt(const std::vector<std::uint8_t>& b, std::size_t offset) {
  return static_cast<std::int32_t>(b[offset] | (b[offset + 1] << 8) | (b[offset + 2] << 16) |
                                   (static_cast<std::uint32_t>(b[offset + 3]) << 24));
}

std::string StopMessage(const std::vector<std::uint8_t>& trk, float shrink, float elevation) {
  try {
    RescaleTrk(trk, {shrink, elevation});
  } catch (const toolkit::FatalStop& stop) {
    EXPECT_EQ(stop.kind(), toolkit::FatalStop::Kind::Conversion);
    return stop.message();
  }
  return "(no stop)";
}

// Products are exact and truncated toward zero, never rounded.
TEST(TrkWalk, ScaledFieldsTruncateTowardZero) {
  struct Case {
    std::int32_t v;
    float factor;
    std::int32_t expected;
  } cases[] = {
      {-7, 1.5f, -10},        {7, 1.5f, 10},   {10, 0.9f, 8},
      {1000, 0.9f, 899},      {7, 0.5f, 3},    {-7, 0.5f, -3},
      {5, 0.0f, 0},           {5, -2.0f, -10}, {2134434705, 0.96f, 2049057270},
      {kUnset, 1.0f, kUnset},
  };
  for (const auto& c : cases) {
    TrkBuilder t;
    t.header[2] = c.v;
    const auto out = RescaleTrk(t.Build(), {c.factor, 1.0f});
    EXPECT_EQ(LongAt(out, 8), c.expected) << c.v << " x " << c.factor;
  }
}

// Every run of records on one file, byte for byte: header, segment table,
// A x C section records, D / 12 surface records, segments of kinds 1, 2 and 3 with 1, 0 and -1
// walls, and bytes after the last segment.
TEST(TrkWalk, WholeFileGolden) {
  TrkBuilder in;
  in.header = {1, 2, 100, 0, 0, 0, 7, 10, 20, 30, 40, 50, 60, 70, 80, 90, -100};
  in.sections_per_segment = 1;
  in.segment_table = {11, 12, 13};
  in.sections = {{1, 2, 3, 4, 5, 6, 10, kUnset},
                 {-1, -2, -3, -4, -5, -6, kUnset, 100},
                 {0, 0, 0, 0, 0, 1000, 7, -7}};
  in.surfaces = {{10, 20, 30}, {-10, -20, -30}};
  in.surface_bytes = 30;
  const auto s1 =
      Segment(1, {10, 20, 30}, {40, 50}, {1, 2, 3, 4, 5, 6}, {{100, 200, 300, 400, 500}});
  const auto s2 = Segment(2, {10, 20, 30}, {40, 50}, {1, 2, 3, 4, 5, 6}, {});
  const auto s3 = Segment(3, {10, 20, 30}, {}, {1, 2, 3, 4, 5, 6}, {{9, 9, 9, 9, 9}}, -1);
  in.segments = {s1, s2, s3};
  in.trailer = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
  const auto bytes = in.Build();
  // The builder writes the wall of s3 although its count is -1, so the walk
  // ends before it and keeps it like the bytes after the last segment.
  Bytes expected;
  expected.Ls({1, 2, 150, 1, 3, 30, 7, 15, 30, 45, 60, 75, 90, 105, 120, 135, -150});
  expected.Ls({11, 12, 13});
  expected.Ls({2, 4, 6, 8, 10, 12, 15, kUnset});
  expected.Ls({-2, -4, -6, -8, -10, -12, -1288490190, 150});
  expected.Ls({0, 0, 0, 0, 0, 2000, 10, -10});
  expected.Ls({15, 30, 30, -15, -30, -30});
  // D = 30 gives two surface records: the segments follow 24 bytes on.
  expected.Ls({1, 15, 30, 30, 40, 50, 1, 2, 3, 4, 5, 6, 1, 100, 300, 450, 400, 500});
  expected.Ls({2, 15, 30, 30, 60, 75, 1, 2, 3, 4, 5, 6, 0});
  expected.Ls({3, 15, 30, 30, 1, 2, 3, 4, 5, 6, -1});
  expected.Ls({9, 9, 9, 9, 9});
  for (auto byte : in.trailer)
    expected.B(byte);
  const auto out = RescaleTrk(bytes, {1.5f, 2.0f});
  EXPECT_EQ(out, expected.bytes()) << Hex(out) << "\n" << Hex(expected.bytes());
}

// With shrink 1 only the heights of the section records change: every other
// byte of the file is the same.
TEST(TrkWalk, ElevationOnlyChangesTheFirstSixLongsOfEverySection) {
  TrkBuilder in;
  in.header = {1, 2, 3, 0, 0, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  in.sections_per_segment = 2;
  in.segment_table = {1, 2};
  for (int i = 0; i < 4; ++i)
    in.sections.push_back({1, 2, 3, 4, 5, 6, 7, 8});
  in.surfaces = {{1, 2, 3}};
  in.segments = {Segment(2, {1, 2, 3}, {4, 5}, {6, 7, 8, 9, 10, 11}, {{1, 2, 3, 4, 5}}),
                 Segment(0, {1, 2, 3}, {}, {6, 7, 8, 9, 10, 11}, {})};
  const auto bytes = in.Build();
  const auto out = RescaleTrk(bytes, {1.0f, 2.0f});
  ASSERT_EQ(out.size(), bytes.size());
  const std::size_t sections = 68 + 8;
  for (std::size_t at = 0; at < bytes.size(); at += 4) {
    const bool height = at >= sections && at < sections + 4 * 32 && (at - sections) % 32 < 24;
    const std::int32_t before = LongAt(bytes, at), after = LongAt(out, at);
    EXPECT_EQ(after, height ? 2 * before : before) << "at " << at;
  }
}

// The counts that select the runs: zero sections, zero segments, walls of
// zero and below, kinds without kind-dependent longs.
TEST(TrkWalk, EmptyRunsAndSegmentKinds) {
  {  // A = 0: the surface records follow the segment table directly.
    TrkBuilder in;
    in.segment_table = {5};
    in.surfaces = {{4, 8, 12}};
    in.segments = {Segment(7, {2, 4, 6}, {}, {}, {})};
    const auto out = RescaleTrk(in.Build(), {0.5f, 3.0f});
    EXPECT_EQ(LongAt(out, 72), 2);
    EXPECT_EQ(LongAt(out, 76), 4);
    EXPECT_EQ(LongAt(out, 80), 12);
    EXPECT_EQ(LongAt(out, 88), 1);  // segment long 1
    EXPECT_EQ(LongAt(out, 96), 6);  // long 3 kept; kind 7 has no extra longs
  }
  {  // C = 0: only the header is rescaled; the rest is kept.
    TrkBuilder in;
    in.header[7] = 40;
    in.sections_per_segment = 5;
    in.trailer = {1, 0, 0, 0, 2, 0, 0, 0};
    const auto bytes = in.Build();
    const auto out = RescaleTrk(bytes, {0.5f, 3.0f});
    EXPECT_EQ(LongAt(out, 28), 20);
    EXPECT_TRUE(std::equal(out.begin() + 68, out.end(), bytes.begin() + 68));
  }
  {  // kind 1 keeps its two extra longs, kind 2 scales them; wall counts 0 and -5.
    TrkBuilder in;
    in.segment_table = {0, 0};
    in.segments = {Segment(1, {2, 2, 2}, {8, 8}, {}, {}, -5),
                   Segment(2, {2, 2, 2}, {8, 8}, {}, {}, 0)};
    in.trailer = {9, 0, 0, 0};
    const auto bytes = in.Build();
    const auto out = RescaleTrk(bytes, {0.5f, 3.0f});
    const std::size_t s1 = 68 + 8, s2 = s1 + 52;
    EXPECT_EQ(LongAt(out, s1 + 16), 8);
    EXPECT_EQ(LongAt(out, s1 + 20), 8);
    EXPECT_EQ(LongAt(out, s2 + 16), 4);
    EXPECT_EQ(LongAt(out, s2 + 20), 4);
    EXPECT_EQ(out.size(), s2 + 52 + 4);
    EXPECT_EQ(LongAt(out, s2 + 52), 9);  // after the walk: kept
  }
}

// A file whose counts point past its end is refused before anything is
// scaled, as is a value whose product does not fit 32 bits.
TEST(TrkWalk, RefusedFiles) {
  const auto base = [] {
    TrkBuilder t;
    t.sections_per_segment = 1;
    t.segment_table = {0};
    t.sections = {{1, 1, 1, 1, 1, 1, 1, 1}};
    t.surfaces = {{1, 1, 1}};
    t.segments = {Segment(0, {1, 1, 1}, {}, {}, {{1, 1, 1, 1, 1}})};
    return t;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string message;
  };
  std::vector<Case> cases;
  {
    auto b = base().Build();
    b.resize(60);
    cases.push_back({"short header", b, "Unexpected end of file in TRK header at 0"});
  }
  {
    auto t = base();
    t.segment_count = 1000;
    cases.push_back(
        {"segment count", t.Build(), "Unexpected end of file in TRK segment table at 180"});
  }
  {
    auto t = base();
    t.sections_per_segment = 5;  // three of the five fit
    cases.push_back({"sections", t.Build(), "Unexpected end of file in TRK section record at 168"});
  }
  {
    auto t = base();
    t.surface_bytes = 12 * 10;
    cases.push_back({"surfaces", t.Build(), "Unexpected end of file in TRK surface record at 176"});
  }
  {
    auto b = base().Build();
    b.resize(b.size() - 20 - 8);  // cut into the segment record
    cases.push_back({"segment", b, "Unexpected end of file in TRK segment record at 116"});
  }
  {
    auto t = base();
    t.segments[0].wall_count = 2;
    cases.push_back({"walls", t.Build(), "Unexpected end of file in TRK wall record at 180"});
  }
  {
    auto t = base();
    t.segments[0].wall_count = 0x7FFFFFFF;
    cases.push_back({"huge walls", t.Build(), "Unexpected end of file in TRK wall record at 180"});
  }
  {
    auto t = base();
    t.header[16] = 2000000000;
    cases.push_back(
        {"overflow", t.Build(), "Value 2000000000 at 64 does not fit 32 bits when scaled"});
  }
  {
    auto t = base();
    t.sections[0][5] = -1500000000;
    cases.push_back({"overflow by elevation", t.Build(),
                     "Value -1500000000 at 92 does not fit 32 bits when scaled"});
  }
  {  // Both faults: the layout is checked first.
    auto t = base();
    t.header[2] = 2000000000;
    t.segments[0].wall_count = 2;
    cases.push_back(
        {"layout first", t.Build(), "Unexpected end of file in TRK wall record at 180"});
  }
  for (const auto& c : cases) {
    EXPECT_EQ(StopMessage(c.bytes, 1.5f, 1.5f), c.message) << c.name;
  }
  // The base itself is fine.
  EXPECT_EQ(RescaleTrk(base().Build(), {1.0f, 1.0f}), base().Build());
}

}  // namespace
