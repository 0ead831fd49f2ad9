// Tracks for the benchmarks: the N1 object, the TRK file and the TXT file.
//
// TRK: a header of 17 longs (long 3 the sections per segment A, long 4 the
// segment count C, long 5 the bytes of the surface table D), the segment
// table (C longs), A x C section records of 8 longs, D / 12 surface records
// of 3 longs, then C segment records: kind, 3 longs, 2 more longs for kinds
// 1 and 2, 6 longs, the wall count W and W wall records of 5 longs.
#include <string>

#include "bench/generator/objects.hpp"
#include "bench/generator/random.hpp"
#include "binary/binary_writer.hpp"

namespace bench {
namespace {

// Every scaled value stays small enough for a factor up to 2.
constexpr std::int32_t kLimit = 1000000000;
constexpr std::int32_t kSectionsPerSegment = 8;
// The last long of a section record may hold this mark, which is never scaled.
constexpr std::int32_t kUnscaledMark = static_cast<std::int32_t>(0xCCCCCCCCu);

std::vector<std::uint8_t> MakeTrk(Rng& rng, std::int64_t size) {
  // A segment costs its table long, its sections, one surface, and its
  // record with two walls on average: about 4 + 256 + 12 + 88 bytes.
  const auto segments = std::max<std::int64_t>(size / 360, 1);
  toolkit::BinaryWriter out;
  out.Reserve(static_cast<std::size_t>(size + 1024));
  auto value = [&] { out.WriteLong(rng.Value(kLimit)); };
  value();
  value();
  value();
  out.WriteLong(kSectionsPerSegment);
  out.WriteLong(static_cast<std::int32_t>(segments));
  out.WriteLong(static_cast<std::int32_t>(segments * 12));
  for (int i = 6; i < 17; ++i)
    value();
  for (std::int64_t i = 0; i < segments; ++i)
    out.WriteLong(static_cast<std::int32_t>(i));
  for (std::int64_t i = 0; i < segments * kSectionsPerSegment; ++i) {
    for (int j = 0; j < 7; ++j)
      value();
    if (rng.Percent(20)) {
      out.WriteLong(kUnscaledMark);
    } else {
      value();
    }
  }
  for (std::int64_t i = 0; i < segments * 3; ++i)
    value();
  for (std::int64_t i = 0; i < segments; ++i) {
    const auto kind = static_cast<std::int32_t>(rng.Between(0, 3));
    out.WriteLong(kind);
    for (int j = 0; j < 3; ++j)
      value();
    if (kind == 1 || kind == 2) {
      value();
      value();
    }
    for (int j = 0; j < 6; ++j)
      value();
    const auto walls = static_cast<std::int32_t>(rng.Between(0, 4));
    out.WriteLong(walls);
    for (std::int32_t w = 0; w < 5 * walls; ++w)
      value();
  }
  return std::move(out.Bytes());
}

// Lines of words and numbers, integers and decimals, as a track's text file
// holds them.
std::vector<std::uint8_t> MakeTxt(Rng& rng, std::int64_t size) {
  std::string text;
  text.reserve(static_cast<std::size_t>(size + 128));
  while (static_cast<std::int64_t>(text.size()) < size) {
    text += "section_" + std::to_string(rng.Between(0, 9999)) + " " +
            std::to_string(rng.Value(kLimit)) + " " + std::to_string(rng.Between(-99999, 99999)) +
            "." + std::to_string(rng.Between(100, 999)) + " width " +
            std::to_string(rng.Between(0, 5000)) + "\r\n";
  }
  return {text.begin(), text.end()};
}

}  // namespace

Track MakeTrack(const ObjectOptions& options) {
  Track track;
  track.object = MakeN1Object(options, N1Shape::Track);
  Rng rng(options.seed ^ 0x7472616B);
  track.trk = MakeTrk(rng, options.size / 8);
  track.txt = MakeTxt(rng, options.size / 64);
  return track;
}

}  // namespace bench
