// unshape on N1 objects: the definition text byte for byte, the vertex
// reference list, the flavor scan, and damaged files.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>

#include "bench/generator/objects.hpp"
#include "console/steps.hpp"
#include "definitions/def_framing.hpp"
#include "readers/n1_reader.hpp"
#include "support/fixture.hpp"
#include "support/n1_builder.hpp"
#include "support/unshape_run.hpp"
#include "text/text_writer.hpp"

namespace {

using testing_support::Bytes;
using testing_support::Crlf;
using testing_support::FlavorBanner;
using testing_support::N1Builder;
using testing_support::UnshapeBytes;
using testing_support::VertexBanner;

TEST(UnshapeN1, WholeObjectGolden) {
  N1Builder o({1, 0, 2}, {"car.bmp", "wheel8ch", "x"});
  o.Zero();
  const auto v1 = o.V01(100, 200, 300);
  const auto v2 = o.V02(-5, 6, 7, -1, 300);
  const auto empty = o.Zero();
  const auto f01 = o.Flavor(1, {9, 1, v1, v2});
  const auto f02 = o.Flavor(2, {1, 2, 0, v2});
  const auto f11 = o.Flavor(11, {3, empty, f01, -1});
  const auto f13 = o.Flavor(13, {f01, 5, f02});
  o.Flavor(16, {f11, 1, f13});
  const auto result = UnshapeBytes(o.Build());
  ASSERT_FALSE(result.stop) << result.stop->message();
  EXPECT_EQ(result.flavor,
            FlavorBanner() + Crlf("NUM   1  0  2\n"
                                  "FIL  car.bmp\n"
                                  "FIL wheel8ch\n"
                                  "FIL        x\n"
                                  "F01     48           9           1           4          24\n"
                                  "F02     68           1           2           0          24\n"
                                  "F11     88           3          44          48          -1\n"
                                  "F13    108          48           5          68\n"
                                  "F16    124          88           1         108\n"));
  // The V01 referred to by F01 only; the one F02 also names becomes a V02.
  EXPECT_EQ(result.vertex,
            VertexBanner(1) +
                Crlf("V01      4         100         200         300\n"
                     "F00     44\n"
                     "V02     24          -5           6           7          -1         300\n"));
  EXPECT_EQ(result.screen,
            "Processing      car.3do [N1 3DO File]\n"
            "Reading header ... DONE\n"
            "Reading flavors ... DONE\n"
            "Reading vertices ... DONE\n");
}

// How the kinds of the vertex reference list change, and what registers nothing.
TEST(UnshapeN1, VertexListKinds) {
  struct Case {
    const char* name;
    // Builds the flavors after three V01-shaped vertex records at 4, 24, 44.
    void (*flavors)(N1Builder&);
    const char* vertex;
  } cases[] = {
      {"F01 then F02 makes a V02",
       [](N1Builder& o) {
         o.Flavor(1, {0, 0, 4});
         o.Flavor(2, {0, 0, 0, 4});
       },
       "V02      4           1           2           3           0           0\n"},
      {"F02 then F01 stays a V02",
       [](N1Builder& o) {
         o.Flavor(2, {0, 0, 0, 4});
         o.Flavor(1, {0, 0, 4});
       },
       "V02      4           1           2           3           0           0\n"},
      {"a vertex listed twice is written once, in first-seen order",
       [](N1Builder& o) {
         o.Flavor(1, {0, 2, 24, 4, 24});
       },
       "V01     24          11          12          13\n"
       "V01      4           1           2           3\n"},
      {"an F11 entry to a vertex record makes it an empty record",
       [](N1Builder& o) {
         o.Flavor(1, {0, 0, 4});
         o.Flavor(11, {1, 4});
       },
       "F00      4\n"},
      {"F11 entries 0, -1 and one naming a flavor register nothing",
       [](N1Builder& o) {
         const auto f = o.Flavor(3, {1, 2, 3});
         o.Flavor(11, {3, 0, -1, f});
       },
       ""},
      {"F01 entries 0 and -1 register nothing",
       [](N1Builder& o) {
         o.Flavor(1, {0, 1, 0, -1});
       },
       ""},
      {"an F11 entry that points past the end reads a zero there",
       [](N1Builder& o) {
         o.Flavor(11, {1, 100000});
       },
       "F00 100000\n"},
      {"a V01 through a reference past the end reads zeros",
       [](N1Builder& o) {
         o.Flavor(1, {0, 0, 200000});
       },
       "V01 200000           0           0           0\n"},
  };
  for (const auto& c : cases) {
    N1Builder o;
    o.Zero();
    o.V01(1, 2, 3);
    o.V01(11, 12, 13);
    o.V01(21, 22, 23);
    c.flavors(o);
    const auto result = UnshapeBytes(o.Build());
    ASSERT_FALSE(result.stop) << c.name;
    EXPECT_EQ(result.vertex, VertexBanner(1) + Crlf(c.vertex)) << c.name;
  }
}

TEST(UnshapeN1, FlavorScanStopsAndF13Chains) {
  N1Builder o;
  o.Add(Bytes().L(0x80000000LL));   // names no flavor: passed over
  o.Flavor(13, {7, 0x80000000LL});  // the code 0x80000000 ends an F13 too
  o.Flavor(3, {1, 2, 3});
  o.Flavor(13, {1, 2, 3, 4});  // the last flavor: copied to the end of the file
  const auto result = UnshapeBytes(o.Build());
  ASSERT_FALSE(result.stop);
  EXPECT_EQ(result.flavor,
            FlavorBanner() + Crlf("NUM   0  0  0\n"
                                  "F13      4           7\n"
                                  "F03     16           1           2           3\n"
                                  "F13     32           1           2           3           4\n"));
}

TEST(UnshapeN1, EmptyHeaderAndNoFlavors) {
  for (const auto& bytes : {N1Builder().Build(), std::vector<std::uint8_t>{}}) {
    const auto result = UnshapeBytes(bytes);
    ASSERT_FALSE(result.stop);
    EXPECT_EQ(result.flavor, FlavorBanner() + Crlf("NUM   0  0  0\n"));
    EXPECT_EQ(result.vertex, VertexBanner(1));
  }
}

TEST(UnshapeN1, LargeCountsStillReadBack) {
  std::vector<std::string> names(102, "n");
  N1Builder o({1, 100, 1}, names);
  const auto result = UnshapeBytes(o.Build());
  ASSERT_FALSE(result.stop);
  EXPECT_EQ(result.flavor.substr(FlavorBanner().size(), 15), "NUM   1 100  1\r");
}

TEST(UnshapeN1, TheSmallestLongAndCountsBelowZero) {
  N1Builder o;
  o.Flavor(12, {-2147483648LL, 2147483647, -1, 0});
  o.Flavor(1, {5, -1});  // count -1: no references
  o.Flavor(14, {-3});
  const auto result = UnshapeBytes(o.Build());
  ASSERT_FALSE(result.stop);
  EXPECT_EQ(result.flavor,
            FlavorBanner() + Crlf("NUM   0  0  0\n"
                                  "F12      0 -2147483648  2147483647          -1           0\n"
                                  "F01     20           5          -1\n"
                                  "F14     32          -3\n"));
}

// A flavor whose fields run past the end stops with its offset instead of
// writing made-up zeros; the lines before it are kept.
TEST(UnshapeN1, TruncatedFlavorsStop) {
  N1Builder counted;
  counted.Flavor(3, {1, 2, 3});
  counted.Flavor(1, {0, 1000, 4});  // asks for 1001 references
  auto result = UnshapeBytes(counted.Build());
  ASSERT_TRUE(result.stop);
  EXPECT_EQ(result.stop->message(), "Unexpected end of file in F01 at 36");
  EXPECT_EQ(result.flavor, FlavorBanner() +
                               Crlf("NUM   0  0  0\n"
                                    "F03      0           1           2           3\n") +
                               "F01     16           0        1000");
  EXPECT_EQ(result.screen.substr(result.screen.rfind('\n') + 1), "Reading flavors ... ");

  N1Builder fixed;
  fixed.Add(Bytes().L(0x80000009LL).L(1));  // F09 needs 9 fields
  result = UnshapeBytes(fixed.Build());
  ASSERT_TRUE(result.stop);
  EXPECT_EQ(result.stop->message(), "Unexpected end of file in F09 at 20");

  N1Builder names({3, 0, 0}, {"a"});
  result = UnshapeBytes(names.Build());
  ASSERT_TRUE(result.stop);
  EXPECT_EQ(result.stop->message(),
            "car.3do is not a 3DO object: its N1 header counts 3 needed file names, 24 bytes, "
            "and the file has 28");
}

// Any bytes at all: a conversion or a stop, never a crash, and never more
// text than a small multiple of the input.
TEST(UnshapeN1, ArbitraryBytesConvertOrStop) {
  std::mt19937 rng(20261221);
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> bytes(rng() % 300);
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(rng());
    // Plant flavor codes so that the scan finds flavors of every kind.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
      if (rng() % 5 == 0) {
        bytes[i] = static_cast<std::uint8_t>(1 + rng() % 17);
        bytes[i + 1] = bytes[i + 2] = 0;
        bytes[i + 3] = 0x80;
      } else if (rng() % 3 == 0) {
        bytes[i] = static_cast<std::uint8_t>(rng() % 64);
        bytes[i + 1] = bytes[i + 2] = bytes[i + 3] = 0;
      }
    }
    if (bytes.size() >= 4 && rng() % 2) {  // a plausible record-area size
      const auto area = static_cast<std::uint32_t>(bytes.size() - 20);
      for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(area >> (8 * i));
    }
    const auto result = UnshapeBytes(bytes);
    const auto limit = 1000 + 16 * bytes.size();
    EXPECT_LE(result.flavor.size() + result.vertex.size(), limit) << round;
  }
}

// An object of a megabyte or more has its vertex records printed on a
// second thread while its flavors are: the same text, the same list and the
// same stops as when one thread prints both, for objects of every record
// kind (the generator's), for vertex records whose kind changes as later
// flavors name them, and for an object cut short in its flavors.
struct N1Read {
  std::string flavor;
  std::string vertex;
  std::vector<std::pair<std::int32_t, readers::VertexKind>> entries;
  std::optional<std::string> stop;
};

N1Read ReadN1(const std::vector<std::uint8_t>& bytes, std::int64_t aside_from) {
  toolkit::NoSteps steps;
  toolkit::TextWriter flavor, vertex;
  toolkit::InitFiles(flavor, vertex, 1);
  readers::Conversion c{steps, toolkit::BinaryReader(bytes), flavor, vertex, "big.3do"};
  c.file_size = c.input.Size();
  readers::N1ReadOptions options;
  options.vertices_aside_from = aside_from;
  N1Read read;
  try {
    const auto list = readers::ReadN1Object(c, options);
    for (const auto& e : list.entries())
      read.entries.emplace_back(e.id, e.kind);
  } catch (const toolkit::FatalStop& stop) {
    read.stop = stop.message();
  }
  read.flavor = flavor.Text();
  read.vertex = vertex.Text();
  return read;
}

// Groups of corners: each group's V01 records are named by an F01, and
// every third group names one of them again in an F02 (it becomes a V02)
// and an empty record in an F11.
std::vector<std::uint8_t> ChangingKinds(int groups) {
  N1Builder o;
  std::mt19937 rng(7);
  std::vector<std::int32_t> flavors;
  for (int g = 0; g < groups; ++g) {
    const auto a = o.V01(g, static_cast<std::int32_t>(rng() % 1000), -g);
    const auto b = o.V01(-g, g, static_cast<std::int32_t>(rng() % 1000));
    const auto empty = o.Zero();
    flavors.push_back(o.Flavor(1, {g % 7, 1, a, b}));
    if (g % 3 == 2) {
      o.Flavor(2, {1, 1, 0, a});
      flavors.push_back(o.Flavor(11, {1, empty, flavors.back(), -1}));
    }
  }
  o.Flavor(16, {flavors.back(), 1, flavors.front()});
  return o.Build();
}

TEST(UnshapeN1, VerticesPrintedAsideGiveTheSameText) {
  constexpr auto kInOrder = std::numeric_limits<std::int64_t>::max();
  const auto generated = bench::MakeN1Object({.size = 3 << 20, .seed = 11});
  const auto changing = ChangingKinds(24000);
  auto cut = generated;
  cut.resize(cut.size() * 3 / 4);
  const struct {
    const char* name;
    const std::vector<std::uint8_t>& bytes;
    bool stops;
  } cases[] = {{"generated", generated, false},
               {"changing kinds", changing, false},
               {"cut in its flavors", cut, true}};
  for (const auto& test : cases) {
    ASSERT_GE(test.bytes.size(), std::size_t{1} << 20) << test.name;
    const N1Read in_order = ReadN1(test.bytes, kInOrder);
    const N1Read aside = ReadN1(test.bytes, 0);
    EXPECT_EQ(in_order.stop.has_value(), test.stops) << test.name;
    EXPECT_EQ(aside.stop, in_order.stop) << test.name;
    EXPECT_EQ(aside.flavor, in_order.flavor) << test.name;
    EXPECT_EQ(aside.vertex, in_order.vertex) << test.name;
    EXPECT_EQ(aside.entries, in_order.entries) << test.name;
    EXPECT_GT(in_order.vertex.size(), test.stops ? 0u : test.bytes.size()) << test.name;
    // The program's own way (a megabyte or more: aside) gives that text too.
    const auto run = UnshapeBytes(test.bytes);
    EXPECT_EQ(run.vertex, in_order.vertex) << test.name;
    EXPECT_EQ(run.flavor, in_order.flavor) << test.name;
  }
  // Damaged objects: flavor codes and wild values written over random
  // longs, which make flavors that run past the end, counts of any size and
  // references anywhere; each one converts or stops the same both ways.
  const auto base = bench::MakeN1Object({.size = 5 << 18, .seed = 5});
  std::mt19937 rng(1221);
  for (int round = 0; round < 6; ++round) {
    auto damaged = base;
    for (int k = 0; k < 40; ++k) {
      const std::size_t at = 4 * (rng() % (damaged.size() / 4));
      const std::uint32_t v =
          rng() % 2 ? 0x80000001u + rng() % 17 : static_cast<std::uint32_t>(rng());
      for (int i = 0; i < 4; ++i)
        damaged[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    const N1Read in_order = ReadN1(damaged, kInOrder);
    const N1Read aside = ReadN1(damaged, 0);
    EXPECT_EQ(aside.stop, in_order.stop) << round;
    EXPECT_EQ(aside.flavor, in_order.flavor) << round;
    EXPECT_EQ(aside.vertex, in_order.vertex) << round;
    EXPECT_EQ(aside.entries, in_order.entries) << round;
  }
}

}  // namespace
