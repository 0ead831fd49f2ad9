// Objects compared record by record: the table of small pairs, the
// context around a change and the counts by kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "compare/diff_output.hpp"
#include "compare/object_match.hpp"
#include "compare/object_records.hpp"
#include "support/fixture.hpp"
#include "support/n1_builder.hpp"

namespace {

using testing_support::Bytes;
using testing_support::N1Builder;
using Object = std::vector<std::uint8_t>;

// The comparison as shapediff prints it without colour.
std::string Compared(const Object& a, const Object& b, int context = 1) {
  const auto old_records = compare::ReadRecords(a, "old.3do");
  const auto new_records = compare::ReadRecords(b, "new.3do");
  const auto match = compare::MatchObjects(old_records, new_records);
  std::string out;
  compare::WriteComparison({"old.3do", a, "old.3do", &old_records},
                           {"new.3do", b, "new.3do", &new_records}, match, {context, false},
                           [&](std::string_view text) { out.append(text); });
  EXPECT_EQ(match.Differ(), !out.empty());
  return out;
}

// An N1 object: three vertices, a polygon over them, two F03 of one content
// and a list that names the first F03 (or the second, `second`). `gap` puts
// a zero long and the code 0x80000000, which names no flavor, between the
// records, so that every ID moves; `edit` changes the object on the way.
struct N1Shape {
  bool gap = false;
  bool second = false;
  int z = 3;
  bool extra = false;     // an F03 more, after the polygon
  bool f03_last = false;  // the second F03 after the list
};
Object N1Object(const N1Shape& s) {
  N1Builder b;
  b.Zero();
  auto pad = [&] {
    if (s.gap) {
      b.Zero();
      b.Add(Bytes().L(0x80000000LL));
    }
  };
  const auto v1 = b.V01(1, 2, s.z);
  pad();
  const auto v2 = b.V01(4, 5, 6);
  const auto v3 = b.V01(7, 8, 9);
  pad();
  b.Flavor(1, {5, 2, v1, v2, v3});
  if (s.extra) b.Flavor(3, {70, 80, 90});
  pad();
  const auto x = b.Flavor(3, {7, 8, 9});
  std::int32_t y = 0;
  if (!s.f03_last) y = b.Flavor(3, {7, 8, 9});
  b.Flavor(11, {1, s.second ? y : x});
  if (s.f03_last) b.Flavor(3, {7, 8, 9});
  return b.Build();
}

// N2: PRIM only, flavors F03, F03, F04 naming the second.
Object N2Object(std::int32_t value, bool gap) {
  Bytes body;
  body.L(3).B(0).Ls({1, 2, 3});
  if (gap) body.L(1).B(0);  // a flavor without fields: a line of its own
  const auto second = static_cast<std::int32_t>(4 + body.size());
  body.L(3).B(0).Ls({4, 5, value});
  const auto last = static_cast<std::int32_t>(4 + body.size());
  body.L(4).B(0).Ls({1, second});
  Bytes file;
  file.Tag("3DO3").L(0).L(0).Tag("PRIM").L(0).L(4 + static_cast<std::int64_t>(body.size())).L(last);
  for (const auto byte : body.bytes())
    file.B(byte);
  return file.bytes();
}

// GP: PRIM only, F06 flavors with the values given.
Object GPObject(std::initializer_list<std::int32_t> values) {
  Bytes body;
  std::int32_t last = 4;
  for (const auto v : values) {
    last = static_cast<std::int32_t>(4 + body.size());
    body.L(6).Ls({v, 12});
  }
  Bytes file;
  file.Tag("3DO4").L(0).L(0).Tag("PRIM").L(0).L(0).L(last);
  for (const auto byte : body.bytes())
    file.B(byte);
  return file.bytes();
}

TEST(ShapeDiff, PairsOfSmallObjects) {
  struct Case {
    const char* what;
    Object old_object, new_object;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"the same records laid out differently", N1Object({}), N1Object({.gap = true}), ""},
      {"a coordinate changed: the polygon that names it is the same", N1Object({}),
       N1Object({.z = 30}),
       "--- old.3do\n+++ new.3do\n@@ vertex.def @@\n"
       "-V01      4           1           2           3\n"
       "+V01      4           1           2          30\n"
       " V01     24           4           5           6\n"},
      {"a record added, every ID after it moved", N1Object({}), N1Object({.extra = true}),
       "--- old.3do\n+++ new.3do\n@@ flavor.def @@\n"
       " F01     64           5           2           4          24          44\n"
       "+F03     88          70          80          90\n"
       " F03    104           7           8           9\n"},
      {"a record removed", N1Object({.extra = true}), N1Object({}),
       "--- old.3do\n+++ new.3do\n@@ flavor.def @@\n"
       " F01     64           5           2           4          24          44\n"
       "-F03     88          70          80          90\n"
       " F03     88           7           8           9\n"},
      {"a record moved", N1Object({}), N1Object({.f03_last = true}),
       "--- old.3do\n+++ new.3do\n@@ flavor.def @@\n"
       " F03     88           7           8           9\n"
       "-F03    104           7           8           9\n"
       " F11    104           1          88\n"
       "+F03    116           7           8           9\n"},
      {"a reference retargeted to a record of the same content", N1Object({}),
       N1Object({.second = true}),
       "--- old.3do\n+++ new.3do\n@@ flavor.def @@\n"
       " F03    104           7           8           9\n"
       "-F11    120           1          88\n"
       "+F11    120           1         104\n"},
      {"N2: a record between, and a value changed", N2Object(6, false), N2Object(60, true),
       "--- old.3do\n+++ new.3do\n@@ PRIM (flavor.def) @@\n"
       " F03      4           1           2           3\n"
       "-F03     21           4           5           6\n"
       "+F01     21\n"
       "+F03     26           4           5          60\n"
       " F04     43           1          26\n"},
      {"GP: compared as they stand", GPObject({1, 2, 3}), GPObject({1, 5, 2, 3}),
       "--- old.3do\n+++ new.3do\n@@ PRIM (flavor.def) @@\n"
       " F06       4           1          12\n"
       "+F06      16           5          12\n"
       " F06      28           2          12\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Compared(c.old_object, c.new_object), c.expected) << c.what;
}

TEST(ShapeDiff, ContextAndCounts) {
  const Object a = N1Object({}), b = N1Object({.z = 30, .extra = true});
  EXPECT_EQ(Compared(a, b, 0),
            "--- old.3do\n+++ new.3do\n@@ vertex.def @@\n"
            "-V01      4           1           2           3\n"
            "+V01      4           1           2          30\n"
            "@@ flavor.def @@\n"
            "+F03     88          70          80          90\n");
  const auto old_records = compare::ReadRecords(a, "a");
  const auto new_records = compare::ReadRecords(b, "b");
  EXPECT_EQ(
      compare::StatText(old_records, new_records, compare::MatchObjects(old_records, new_records)),
      "kind    changed    moved    added  removed\n"
      "F03           0        0        1        0\n"
      "V01           1        0        0        0\n"
      "total         1        0        1        0\n");
}

}  // namespace
