// trackfit's round trip of a track's 3DO object, in memory: the scaled
// fields, the lengthened F11 lists, the kinds kept as they are, and the
// objects it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "binary/binary_reader.hpp"
#include "console/screen.hpp"
#include "ids/id_table.hpp"
#include "readers/n1_reader.hpp"
#include "rescale/marked_lists.hpp"
#include "rescale/object_round_trip.hpp"
#include "stop/fatal.hpp"
#include "support/fixture.hpp"
#include "support/n1_builder.hpp"
#include "support/trackfit_run.hpp"

namespace {

using testing_support::Hex;
using testing_support::N1Builder;
using testing_support::Rescale;

std::int32_t LongAt(const std::vector<std::uint8_t>& b, std::int64_t offset) {
  return toolkit::BinaryReader(b).LongAt(offset);
}

// A track-like object: two V01, an empty record and a V02; a flavor of every
// kind the round trip scales or translates, one it keeps (F03), and the
// F16 root naming the top-level F11 list, whose first entry is a second
// F11 list of one entry.
struct Track {
  std::vector<std::uint8_t> bytes;
  std::int32_t l1, l2;
};

Track BuildTrack(std::int32_t x = 100) {
  N1Builder o({0, 0, 1}, {"oval"});
  o.Zero();
  const auto v1 = o.V01(x, -200, 30);
  const auto v2 = o.V01(-7, 7, 5);
  const auto w1 = o.V02(10, 20, 30, -1, 300);
  const auto e = o.Zero();
  const auto f1 = o.Flavor(1, {1, 1, v1, v2});
  const auto f2 = o.Flavor(2, {0, 0, 0, w1});
  const auto f4 = o.Flavor(4, {5, 6, f1});
  const auto f8 = o.Flavor(8, {1, 2, 3, 4, 1000, f1, f2, f4});
  const auto f12 = o.Flavor(12, {10, 20, 30, -7});
  const auto f15 = o.Flavor(15, {2, 4, 6, 8, 10, 12, 14});
  const auto f17 = o.Flavor(17, {1, 2, 3, 4});
  const auto f03 = o.Flavor(3, {7, 8, 9});
  const auto l2 = o.Flavor(11, {1, f12});
  const auto l1 = o.Flavor(11, {4, l2, f8, e, f03});
  const auto other = o.Flavor(11, {2, f15, f17});
  const auto root = o.Flavor(16, {l1, 1, other});
  return {o.Build(root), l1, l2};
}

TEST(TrackfitObject, RescaledObjectGolden) {
  const auto result = Rescale(BuildTrack().bytes, 1.5f, 2.0f);
  ASSERT_FALSE(result.stop) << result.stop->message();
  // The new layout: the leading zero long, the V01 vertices, the empty
  // record, the V02 vertex, then the flavors in their old order.
  N1Builder o({0, 0, 1}, {"oval"});
  o.Zero();
  const auto v1 = o.V01(150, -300, 60);
  const auto v2 = o.V01(-10, 10, 10);
  const auto e = o.Zero();
  const auto w1 = o.V02(15, 30, 60, -1, 300);
  const auto f1 = o.Flavor(1, {1, 1, v1, v2});
  const auto f2 = o.Flavor(2, {0, 0, 0, w1});
  const auto f4 = o.Flavor(4, {5, 6, f1});
  const auto f8 = o.Flavor(8, {1, 2, 3, 4, 1500, f1, f2, f4});  // only the fifth field scales
  const auto f12 = o.Flavor(12, {15, 30, 45, -10});
  const auto f15 = o.Flavor(15, {3, 6, 6, 8, 10, 12, 14});
  const auto f17 = o.Flavor(17, {1, 3, 4, 6});
  const auto f03 = o.Flavor(3, {7, 8, 9});
  const auto l2 = o.Flavor(11, {1, f12});                         // one entry: as it was
  const auto l1 = o.Flavor(11, {7, l2, f8, f8, e, e, f03, f03});  // k = 2
  const auto other = o.Flavor(11, {2, f15, f17});                 // not marked
  const auto root = o.Flavor(16, {l1, 1, other});
  const auto expected = o.Build(root);
  EXPECT_EQ(result.object, expected) << Hex(result.object) << "\n" << Hex(expected);
  EXPECT_EQ(result.screen,
            "Reading Header ... DONE\n"
            "Reading Flavors ... DONE\n"
            "Reading Vertices ... DONE\n"
            "Creating Header ... DONE\n"
            "Updating Vertices ... DONE\n"
            "Updating Flavors ... DONE\n"
            "Updating Header ... DONE\n");
  EXPECT_EQ(result.kept, "Kept without rescaling: F03 x 1");
}

TEST(TrackfitObject, ExpansionFactor) {
  struct Case {
    float shrink;
    std::int64_t k;
  } cases[] = {
      {1.0f, 1}, {1.0001f, 2}, {2.0f, 2},  {2.5f, 3},
      {3.0f, 3}, {3.0001f, 4}, {4.0f, 4},  {7.2f, 8},
      {0.5f, 1}, {0.0f, 1},    {-5.0f, 1}, {std::numeric_limits<float>::quiet_NaN(), 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rescale::ExpansionFactor(c.shrink), c.k) << c.shrink;
  EXPECT_GT(rescale::ExpansionFactor(3e38f), std::numeric_limits<std::int32_t>::max());
}

// The marked lists grow by k, the list of one entry never does.
TEST(TrackfitObject, MarkedListLengthsForEveryK) {
  const auto track = BuildTrack();
  for (const float shrink : {0.5f, 1.0f, 1.0001f, 2.0f, 2.5f, 3.0f, 3.5f}) {
    const auto k = rescale::ExpansionFactor(shrink);
    const auto result = Rescale(track.bytes, shrink, 1.0f);
    ASSERT_FALSE(result.stop) << result.stop->message();
    const std::int32_t base = 28;
    EXPECT_EQ(LongAt(result.object, base + track.l2 + 4), 1) << shrink;
    EXPECT_EQ(LongAt(result.object, base + track.l1 + 4), 3 * k + 1) << shrink;
    EXPECT_EQ(static_cast<std::int64_t>(result.object.size()),
              static_cast<std::int64_t>(track.bytes.size()) + 12 * (k - 1))
        << shrink;
  }
}

TEST(TrackfitObject, SearchF11) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::optional<std::int32_t> first, second;
  };
  std::vector<Case> cases;
  {
    const auto t = BuildTrack();
    cases.push_back({"F16 root", t.bytes, t.l1, t.l2});
  }
  {
    N1Builder o;
    o.Zero();
    const auto a = o.Flavor(12, {1, 2, 3, 4});
    const auto list = o.Flavor(11, {2, a, a});
    cases.push_back({"F11 root", o.Build(list), list, a});
  }
  {
    N1Builder o;
    const auto a = o.Flavor(12, {1, 2, 3, 4});
    cases.push_back({"F12 root", o.Build(a), std::nullopt, std::nullopt});
  }
  {
    N1Builder o;
    o.Zero();
    const auto list = o.Flavor(11, {0});
    cases.push_back({"empty F11 root", o.Build(list), list, std::nullopt});
  }
  {
    N1Builder o;
    o.Zero();
    const auto a = o.Flavor(4, {1, 2, 0});
    const auto root = o.Flavor(16, {a, 0});
    cases.push_back({"F16 naming no F11", o.Build(root), a, std::nullopt});
  }
  {
    N1Builder o;
    o.Zero();
    const auto root = o.Flavor(16, {0, 0});
    cases.push_back({"F16 naming nothing", o.Build(root), std::nullopt, std::nullopt});
  }
  for (const auto& c : cases) {
    const toolkit::BinaryReader r(c.bytes);
    const auto marked = rescale::SearchF11(c.bytes, readers::N1RecordBase(r.Size(), r.LongAt(0)));
    EXPECT_EQ(marked.first, c.first) << c.name;
    EXPECT_EQ(marked.second, c.second) << c.name;
  }
}

// With both factors 1.0 an object of every flavor kind, laid out as the
// writer lays it out, comes back byte for byte: nothing dropped, nothing
// moved, the kept kinds as they were.
TEST(TrackfitObject, FactorsOfOneGiveTheSameObject) {
  N1Builder o({1, 1, 0}, {"a.bmp", "b"});
  o.Zero();
  const auto v1 = o.V01(1, 2, 3);
  const auto v2 = o.V01(-4, 5, -6);
  const auto e = o.Zero();
  const auto w = o.V02(7, 8, 9, 10, -11);
  const auto f1 = o.Flavor(1, {0, 1, v1, v2});
  const auto f2 = o.Flavor(2, {1, 2, 0, w});
  const auto f3 = o.Flavor(3, {1, 2, 3});
  const auto f4 = o.Flavor(4, {1, 2, f1});
  const auto f5 = o.Flavor(5, {1, 2, 3, 4, 5, f2});
  const auto f6 = o.Flavor(6, {1, 2, 3, 4, 5, f3, f4});
  const auto f7 = o.Flavor(7, {1, 2, 3, 4, 5, f4, f5, f6});
  const auto f8 = o.Flavor(8, {1, 2, 3, 4, 5, f5, f6, f7});
  const auto f9 = o.Flavor(9, {1, 2, 3, 4, 5, 6, f6, f7, -1});
  const auto f10 = o.Flavor(10, {1, 2, 3, 4, 5, f9, 0});
  const auto f12 = o.Flavor(12, {1, 2, 3, 4});
  const auto f13 = o.Flavor(13, {f10, 77, f12});
  const auto f14 = o.Flavor(14, {2, 1, 2, 3, 4});
  const auto f15 = o.Flavor(15, {1, 2, 3, 4, 5, 6, 7});
  const auto f17 = o.Flavor(17, {1, 2, 3, 4});
  const auto inner = o.Flavor(11, {3, f13, f14, e});
  const auto list = o.Flavor(11, {4, inner, f8, f15, f17});
  const auto root = o.Flavor(16, {list, 2, list, inner});
  const auto bytes = o.Build(root);
  const auto result = Rescale(bytes, 1.0f, 1.0f);
  ASSERT_FALSE(result.stop) << result.stop->message();
  EXPECT_EQ(result.object, bytes) << Hex(result.object) << "\n" << Hex(bytes);
  EXPECT_EQ(result.kept,
            "Kept without rescaling: F03 x 1, F05 x 1, F06 x 1, F07 x 1, F09 x 1, F10 x 1, "
            "F13 x 1, F14 x 1");
}

// Laid out differently (a V02 first, the empty record last), the rebuilt
// object has the same size and header, and every reference names a record
// of the same content.
TEST(TrackfitObject, FactorsOfOneKeepWhatEveryReferenceNames) {
  N1Builder o;
  o.Zero();
  const auto w = o.V02(7, 8, 9, 1, 2);
  const auto e = o.Zero();
  const auto v = o.V01(1, 2, 3);
  const auto f1 = o.Flavor(1, {0, 0, v});
  const auto f2 = o.Flavor(2, {0, 0, 0, w});
  const auto f8 = o.Flavor(8, {1, 2, 3, 4, 5, f1, f2, v});
  const auto list = o.Flavor(11, {3, f8, e, f1});
  const auto root = o.Flavor(16, {list, 0});
  const auto bytes = o.Build(root);
  const auto result = Rescale(bytes, 1.0f, 1.0f);
  ASSERT_FALSE(result.stop) << result.stop->message();
  ASSERT_EQ(result.object.size(), bytes.size());
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 20, result.object.begin()));
  // The references of both files, flavor by flavor (the flavors keep their
  // offsets: the vertex records have the same total size), each with the
  // number of longs of what it names: a vertex record's 5, an empty
  // record's single zero, a flavor's code.
  struct Ref {
    std::int32_t flavor;
    int field;  // 0 is the code
    int longs;
  } refs[] = {{f1, 3, 5},   {f2, 4, 5},   {f8, 6, 1},   {f8, 7, 1},  {f8, 8, 5},
              {list, 2, 1}, {list, 3, 1}, {list, 4, 1}, {root, 1, 1}};
  const auto named = [](const std::vector<std::uint8_t>& b, std::int32_t ref, int longs) {
    std::vector<std::int32_t> content;
    for (int i = 0; i < longs; ++i)
      content.push_back(LongAt(b, 20 + std::int64_t{ref} + 4 * i));
    return content;
  };
  for (const auto& r : refs) {
    const auto old_ref = LongAt(bytes, 20 + r.flavor + 4 * r.field);
    const auto new_ref = LongAt(result.object, 20 + r.flavor + 4 * r.field);
    EXPECT_EQ(named(bytes, old_ref, r.longs), named(result.object, new_ref, r.longs))
        << r.flavor << " field " << r.field;
  }
  EXPECT_NE(result.object, bytes);  // the vertex records did move
}

TEST(TrackfitObject, MarkedListWithoutEntriesIsCopied) {
  N1Builder o;
  o.Zero();
  const auto v = o.V01(0, 0, 0);
  o.Flavor(1, {0, 0, v});
  const auto list = o.Flavor(11, {0});
  const auto bytes = o.Build(list);
  const auto result = Rescale(bytes, 2.5f, 1.0f);
  ASSERT_FALSE(result.stop) << result.stop->message();
  EXPECT_EQ(result.object, bytes);
  EXPECT_EQ(result.kept, "");
}

TEST(TrackfitObject, RefusedObjects) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    float shrink;
    std::string message;
    std::string where;
    std::vector<std::string> lines = {};
  };
  std::vector<Case> cases;
  {  // A chain that ends with a value reads the next keyword, or the end of
     // the text, where a reference is due: the F13 ran short.
    N1Builder o;
    const auto a = o.Flavor(12, {1, 2, 3, 4});
    o.Flavor(13, {a, 77});
    o.Flavor(12, {5, 6, 7, 8});
    cases.push_back({"chain short",
                     o.Build(a),
                     1.0f,
                     "Invalid number in FLAVOR.TXT",
                     "flavor.def of oval.3do, line 7: \"F13\"",
                     {"F13 on line 7 ends with a value, where a reference is due"}});
    N1Builder last;
    const auto b = last.Flavor(12, {1, 2, 3, 4});
    last.Flavor(13, {});
    cases.push_back({"last chain empty",
                     last.Build(b),
                     1.0f,
                     "Unexpected error in Flavor 13",
                     "flavor.def of oval.3do, line 7: \"F13\"",
                     {"F13 on line 7 has no reference after its ID"}});
  }
  {  // A vertex that no list names is not written, so the F04 names nothing.
    N1Builder o;
    o.Zero();
    const auto v = o.V01(1, 2, 3);
    const auto f4 = o.Flavor(4, {1, 2, v});
    cases.push_back({"unresolved", o.Build(f4), 1.0f, "Invalid reference to ID = 4",
                     "flavor.def of oval.3do, line 6: \"4\""});
  }
  {  // A reference to a flavor further down.
    N1Builder o;
    o.Zero();
    const auto f16 = o.Flavor(16, {16, 0});
    o.Flavor(12, {1, 2, 3, 4});
    cases.push_back({"forward", o.Build(f16), 1.0f, "Invalid reference to ID = 16",
                     "flavor.def of oval.3do, line 6: \"16\""});
  }
  cases.push_back({"vertex overflow", BuildTrack(2000000000).bytes, 1.5f,
                   "Value 2000000000 at 36 does not fit 32 bits when scaled",
                   "byte 36 of oval.3do"});
  {
    N1Builder o;
    const auto f = o.Flavor(12, {1, -2000000000, 3, 4});
    cases.push_back({"flavor overflow", o.Build(f), -1.5f,
                     "Value -2000000000 at 28 does not fit 32 bits when scaled",
                     "byte 28 of oval.3do"});
  }
  for (const std::int64_t n : {3, 4}) {
    // 4: the count (n - 1) x k + 1 is beyond 32 bits; 3: it fits, but the
    // file would reach 2 GiB.
    N1Builder o;
    o.Zero();
    const auto v = o.V01(0, 0, 0);
    const auto f1 = o.Flavor(1, {0, 0, v});
    const auto a = o.Flavor(12, {0, 0, 0, 0});
    const auto list = n == 3 ? o.Flavor(11, {3, a, a, f1}) : o.Flavor(11, {4, a, a, f1, a});
    cases.push_back({"expanded count", o.Build(list), 1e9f,
                     "The F11 list 60 does not fit 32 bits when lengthened",
                     "flavor.def of oval.3do, line 8, byte 385: \"" + std::to_string(n) + "\""});
  }
  for (const auto& c : cases) {
    const auto result = Rescale(c.bytes, c.shrink, 1.0f);
    ASSERT_TRUE(result.stop) << c.name;
    EXPECT_EQ(result.stop->message(), c.message) << c.name;
    EXPECT_EQ(result.stop->where().Text(), c.where) << c.name;
    EXPECT_EQ(result.stop->lines(), c.lines) << c.name;
  }
}

}  // namespace
