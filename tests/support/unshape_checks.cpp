/*
 * Checks in-memory conversions either against exact expected texts or, for random files, against
 * limits that hold whatever the bytes are. Both kinds go through ConvertBytes.
 */
#include "support/unshape_checks.hpp"

#include <gtest/gtest.h>

#include <random>

#include "support/fixture.hpp"

namespace testing_support {

void ExpectDone(const Converted& r, int type) {
  // The assertion leaves only this function: ExpectCases still compares the texts of a case that
  // stopped.
  ASSERT_FALSE(r.stop.has_value()) << r.stop->message();
  EXPECT_EQ(r.type, type);
  EXPECT_EQ(r.screen, std::string("Processing      obj.3do [") + (type == 3 ? "GP" : "N2") +
                          " 3DO File] DONE\n");
}

void ExpectCases(const std::vector<ConvertCase>& cases, int type) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = ConvertBytes(c.bytes);
    ExpectDone(r, type);
    EXPECT_EQ(r.flavor, Crlf(c.flavor));
    EXPECT_EQ(r.vertex, Crlf(c.vertex));
  }
}

int CheckRandomTaggedFiles(std::uint32_t seed, int rounds, std::int32_t magic,
                           std::span<const std::string_view> tags,
                           std::span<const std::int32_t> codes, int head_bytes) {
  // The same seed repeats the same files, and a failure prints the file's bytes in hex.
  std::mt19937 rng(seed);
  int done = 0;
  for (int i = 0; i < rounds; ++i) {
    const auto bytes = RandomTaggedFile(rng, magic, tags, codes, head_bytes);
    const auto r = ConvertBytes(bytes);
    // An input of 100 bytes may give at most 2624 bytes of text, banners counted.
    EXPECT_LE(r.output_size, 16 * bytes.size() + 1024) << Hex(bytes);
    if (!r.stop) {
      ++done;
    } else {
      EXPECT_EQ(r.stop->kind(), toolkit::FatalStop::Kind::QuickEnd) << Hex(bytes);
    }
  }
  return done;
}

}  // namespace testing_support
