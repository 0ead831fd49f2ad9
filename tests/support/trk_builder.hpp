#pragma once
// Assembles a TRK file in a test from its records. The header's counts
// (sections per segment, segment count, surface table size) and each
// segment's wall count are taken from the records unless set explicitly.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/fixture.hpp"

namespace testing_support {

struct TrkSegment {
  std::int32_t kind = 0;
  std::array<std::int32_t, 3> head{};   // longs 1 to 3
  std::array<std::int32_t, 2> extra{};  // only written for kinds 1 and 2
  std::array<std::int32_t, 6> kept{};
  std::vector<std::array<std::int32_t, 5>> walls;
  std::optional<std::int32_t> wall_count;  // written instead of walls.size()
};

inline TrkSegment Segment(std::int32_t kind, std::array<std::int32_t, 3> head,
                          std::array<std::int32_t, 2> extra, std::array<std::int32_t, 6> kept,
                          std::vector<std::array<std::int32_t, 5>> walls = {},
                          std::optional<std::int32_t> wall_count = std::nullopt) {
  return TrkSegment{kind, head, extra, kept, std::move(walls), wall_count};
}

struct TrkBuilder {
  std::array<std::int32_t, 17> header{};  // longs 3, 4 and 5 come from below
  std::int32_t sections_per_segment = 0;
  std::optional<std::int32_t> segment_count;  // instead of segments.size()
  std::optional<std::int32_t> surface_bytes;  // instead of 12 x surfaces.size()
  std::vector<std::int32_t> segment_table;
  std::vector<std::array<std::int32_t, 8>> sections;
  std::vector<std::array<std::int32_t, 3>> surfaces;
  std::vector<TrkSegment> segments;
  std::vector<std::uint8_t> trailer;  // bytes after the last segment record

  std::vector<std::uint8_t> Build() const {
    Bytes b;
    for (int i = 0; i < 17; ++i) {
      std::int64_t v = header[static_cast<std::size_t>(i)];
      if (i == 3) v = sections_per_segment;
      if (i == 4) v = segment_count.value_or(static_cast<std::int32_t>(segments.size()));
      if (i == 5) v = surface_bytes.value_or(static_cast<std::int32_t>(12 * surfaces.size()));
      b.L(v);
    }
    for (auto v : segment_table)
      b.L(v);
    for (const auto& s : sections)
      for (auto v : s)
        b.L(v);
    for (const auto& s : surfaces)
      for (auto v : s)
        b.L(v);
    for (const auto& s : segments) {
      b.L(s.kind);
      for (auto v : s.head)
        b.L(v);
      if (s.kind == 1 || s.kind == 2)
        for (auto v : s.extra)
          b.L(v);
      for (auto v : s.kept)
        b.L(v);
      b.L(s.wall_count.value_or(static_cast<std::int32_t>(s.walls.size())));
      for (const auto& w : s.walls)
        for (auto v : w)
          b.L(v);
    }
    for (auto byte : trailer)
      b.B(byte);
    return b.bytes();
  }
};

}  // namespace testing_support
