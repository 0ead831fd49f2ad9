/*
 * Turns a raw unshape run into the form the tests compare, with the fixed banners cut off, and
 * makes random tagged files to feed it. The generator takes all its choices from the caller's
 * engine, so adding or moving a draw changes every file that a seed gives from there on.
 */
#include "support/unshape_convert.hpp"

#include "support/fixture.hpp"
#include "support/unshape_run.hpp"

namespace testing_support {
namespace {

// Strips `banner` from the front of `text`; leaves the text whole when it
// does not start with it (the comparison then shows the difference).
std::string AfterBanner(const std::string& text, const std::string& banner) {
  return text.compare(0, banner.size(), banner) == 0 ? text.substr(banner.size()) : text;
}

}  // namespace

Converted ConvertBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
  const auto run = UnshapeBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), name);
  Converted result;
  result.stop = run.stop;
  result.error_at = run.error_at;
  result.screen = run.screen;
  // Measured on the whole texts, before the banners go.
  result.output_size = run.flavor.size() + run.vertex.size();
  // The type is needed first, since the vertex banner ends with it. Without a type line it stays
  // 0, no banner matches and the vertex text is kept whole.
  const auto type_at = run.vertex.find("TYP ");
  if (type_at != std::string::npos) result.type = std::atoi(run.vertex.c_str() + type_at + 4);
  result.flavor = AfterBanner(run.flavor, FlavorBanner());
  result.vertex = AfterBanner(run.vertex, VertexBanner(result.type));
  return result;
}

std::vector<std::uint8_t> RandomTaggedFile(std::mt19937& rng, std::int32_t magic,
                                           std::span<const std::string_view> tags,
                                           std::span<const std::int32_t> codes, int head_bytes) {
  // From 0 to n - 1; n must not be 0, so `tags` and `codes` need at least one entry.
  auto below = [&](std::uint32_t n) { return static_cast<std::int64_t>(rng() % n); };
  // One draw in eight is any 32-bit value, one in eight the largest or smallest, and the other six
  // lie between -8 and 39.
  auto small_or_wild = [&]() -> std::int64_t {
    switch (below(8)) {
      case 0:
        return static_cast<std::int32_t>(rng());
      case 1:
        return below(2) ? 0x7FFFFFFF : -0x7FFFFFFF - 1;
      default:
        return below(48) - 8;
    }
  };
  Bytes b;
  b.L(magic).L(0).L(below(200));
  if (below(4) == 0) {
    for (auto n = below(120); n > 0; --n)
      b.B(static_cast<std::uint8_t>(rng()));
    return b.bytes();
  }
  for (auto sections = below(5) + 1; sections > 0; --sections) {
    const std::string_view tag = tags[static_cast<std::size_t>(below(tags.size()))];
    // Even when a random long replaces the tag, the size and contents below still follow the tag
    // that was drawn.
    if (below(12) == 0) {
      b.L(static_cast<std::int32_t>(rng()));
    } else {
      b.Tag(tag);
    }
    b.L(0).L(tag == "PRIM" ? below(60) : small_or_wild());
    if (tag == "PRIM") {
      b.L(below(6) == 0 ? small_or_wild() : below(160) - 4);
      for (auto flavors = below(8); flavors > 0; --flavors) {
        b.L(codes[static_cast<std::size_t>(below(codes.size()))]);
        // The code counts as the first 4 bytes of the head: with head_bytes 12, 8 zero bytes
        // follow.
        for (int i = 4; i < head_bytes; ++i)
          b.B(0);
        for (auto fields = below(10); fields > 0; --fields) {
          if (below(4) == 0) {
            b.I(small_or_wild());
          } else {
            b.L(small_or_wild());
          }
        }
      }
    } else {
      for (auto n = below(40); n > 0; --n) {
        // A third of the bytes are zero, a sixth are spaces and half are random.
        b.B(below(3) == 0 ? 0 : below(4) == 0 ? 0x20 : static_cast<std::uint8_t>(rng()));
      }
    }
  }
  if (below(3) == 0) {
    // Cut the file anywhere behind its magic.
    auto bytes = b.bytes();
    // 100 bytes are cut to between 4 and 100, so the file may also stay whole.
    bytes.resize(4 + static_cast<std::size_t>(below(static_cast<std::uint32_t>(bytes.size()) - 3)));
    return bytes;
  }
  return b.bytes();
}

}  // namespace testing_support
