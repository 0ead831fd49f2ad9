// unshape on N2 objects: the section walk, every flavor kind, the limit of
// the flavor area, the fatal stops and damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "support/fixture.hpp"
#include "support/run.hpp"
#include "support/samples.hpp"
#include "support/tagged_variant.hpp"
#include "support/unshape_checks.hpp"
#include "support/unshape_convert.hpp"

namespace {

using testing_support::Bytes;
using testing_support::ConvertBytes;
using testing_support::Converted;
using testing_support::Crlf;
using testing_support::TaggedVariant;

constexpr std::int32_t kMagic = 0x33444F33;

// An N2 file as reshape lays it out: header, PREP, STRN, PRIM, each only when
// asked for; Build() fills in the sizes, the limit and the padding.
class N2File {
 public:
  // The third long is the size of what follows the 12-byte header; it stays 0 here until Build()
  // patches offset 8.
  N2File() { b_.L(kMagic).L(0).L(0); }
  N2File& Prep(std::initializer_list<std::int64_t> longs) {
    // The length field counts bytes, not longs: the four longs of {10, -20, 30, 40} give 16.
    b_.Tag("PREP").L(0).L(static_cast<std::int64_t>(longs.size()) * 4).Ls(longs);
    return *this;
  }
  N2File& Prep(const std::vector<std::int32_t>& longs) {
    b_.Tag("PREP").L(0).L(static_cast<std::int64_t>(longs.size()) * 4);
    for (const std::int32_t v : longs)
      b_.L(v);
    return *this;
  }
  N2File& Strn(std::initializer_list<std::string_view> names) {
    b_.Tag("STRN").L(0);
    // The length comes before names whose total is not known yet, so its place is kept and patched
    // after the loop.
    const std::size_t length_at = b_.size();
    b_.L(0);
    // Starts at 1 for the 0xFF end byte; each name then adds its characters and its zero byte.
    // {"A.BMP"} gives 1 + 5 + 1 = 7.
    std::int64_t length = 1;
    for (auto name : names) {
      b_.Text(name).B(0);
      length += static_cast<std::int64_t>(name.size()) + 1;
    }
    b_.B(0xFF).PatchL(length_at, length);
    // These blanks bring the whole file, not just the section, to a multiple of 4. The section's
    // length leaves them out.
    while (b_.size() % 4 != 0)
      b_.B(0x20);
    return *this;
  }
  N2File& Prim() {
    // Has to come before Flavor() and Build(): both work from base_, and Build() patches the longs
    // at base_ and length_at_, which would otherwise still be offset 0.
    b_.Tag("PRIM").L(0);
    length_at_ = b_.size();
    b_.L(0);
    // Flavor IDs count from here. The long written next is the limit of the flavor area, so the
    // first flavor gets ID 4.
    base_ = b_.size();
    b_.L(0);
    return *this;
  }
  // The head of a flavor (code long, head byte 0); its body goes on the result.
  Bytes& Flavor(std::int32_t code) {
    // The ID is the distance of the code long from base_. An F03 takes 4 + 1 + 12 = 17 bytes, so
    // one at ID 4 puts the next flavor at 21.
    last_ = static_cast<std::int64_t>(b_.size() - base_);
    b_.L(code).B(0);
    // The result refers to the builder's own buffer, so the body must be appended before the next
    // Flavor() call, and the N2File must outlive the reference.
    return b_;
  }
  std::int64_t last_id() const { return last_; }
  // The limit is the last flavor's ID unless given.
  std::vector<std::uint8_t> Build(std::optional<std::int64_t> limit = {}) const {
    // Patches and padding go into a copy, so one builder can be built several times with different
    // limits, as LimitOfTheFlavorArea does.
    Bytes b = b_;
    // Without flavors last_ is still 0, which makes the default limit 0.
    b.PatchL(base_, limit.value_or(last_));
    // Measured before the padding is added, so the PRIM length covers the limit long and the
    // flavors but not the blanks at the end.
    b.PatchL(length_at_, static_cast<std::int64_t>(b.size() - base_));
    while (b.size() % 4 != 0)
      b.B(0x20);
    // Taken after the padding, unlike the PRIM length: a file of 96 bytes stores 84.
    b.PatchL(8, static_cast<std::int64_t>(b.size()) - 12);
    return b.bytes();
  }

 private:
  Bytes b_;
  std::size_t length_at_ = 0;
  std::size_t base_ = 0;
  std::int64_t last_ = 0;
};

// Expected lines, formatted with printf as the definition files are meant to be.
std::string Flav(const char* keyword, long id, const std::vector<long>& fields = {}) {
  // The buffer holds one formatted piece at a time and the line grows in the string, so the number
  // of fields has no bound here.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %6ld", keyword, id);
  std::string line = buf;
  for (long f : fields) {
    std::snprintf(buf, sizeof buf, "%12ld", f);
    line += buf;
  }
  return line + "\n";
}

// VTX and the first number have no blank between them, so this fits first numbers of up to 5
// characters. For 6 the expected line is "VTX 123456", which the test in SectionsAndNames spells
// out by hand.
std::string Vtx(long a, long b, long c, long d) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "VTX%6ld%12ld%12ld%12ld\n", a, b, c, d);
  return buf;
}

// Names shorter than 8 characters are right-aligned and longer ones keep their full length. With
// the buffer of 80, a name of up to 74 characters comes out uncut.
std::string Fil(const char* name) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "FIL %8s\n", name);
  return buf;
}

void ExpectDone(const Converted& r) {
  testing_support::ExpectDone(r, 2);
}

TEST(UnshapeN2, SmallWholeFileByteLayoutAndText) {
  // Written by hand with literal sizes, so that it checks the builder as well as the conversion.
  Bytes b;
  b.L(kMagic).L(0).L(84);
  b.Tag("PREP").L(0).L(16).Ls({10, -20, 30, 40});
  // 7 is five characters, the zero byte and the end byte; the single blank then brings the file
  // from 59 to 60 bytes.
  b.Tag("STRN").L(0).L(7).Text("A.BMP").B(0).B(0xFF).B(0x20);
  // 21 is the limit long plus the 17 bytes of the F03. The limit 4 is the ID of that one flavor.
  b.Tag("PRIM").L(0).L(21).L(4);
  b.L(3).B(0).Ls({100, -200, 300});
  b.Text("   ");
  ASSERT_EQ(b.size(), 96u);
  // The same object as reshape would lay it out.
  N2File n;
  n.Prep({10, -20, 30, 40}).Strn({"A.BMP"}).Prim().Flavor(3).Ls({100, -200, 300});
  // The other tests lean on N2File, so its layout is compared with the hand-written bytes before
  // any conversion is judged.
  ASSERT_EQ(n.Build(), b.bytes()) << testing_support::Hex(n.Build());

  const auto r = ConvertBytes(b.bytes());
  ExpectDone(r);
  EXPECT_EQ(r.vertex, Crlf("VTX    10         -20          30          40\n"));
  EXPECT_EQ(r.flavor, Crlf("FIL    A.BMP\n"
                           "F03      4         100        -200         300\n"));
}

TEST(UnshapeN2, EveryKindPrintsItsBodyInFileOrder) {
  struct Kind {
    std::int32_t code;
    const char* keyword;
    // Appends what follows the code and the head byte. Ls() and L() write 4-byte values, I()
    // writes 2-byte ints, and the order has to match printed.
    std::function<void(Bytes&)> body;
    std::vector<long> printed;
  };
  const Kind kinds[] = {
      {1, "F01", [](Bytes&) {}, {}},
      // a = 1, n = 2: 2 values, then 4 ints.
      {2,
       "F02",
       [](Bytes& b) {
         b.Ls({1, 7, 2, 11, 12}).I(21).I(-22).I(23).I(24);
       },
       {1, 7, 2, 11, 12, 21, -22, 23, 24}},
      {3,
       "F03",
       [](Bytes& b) {
         b.Ls({31, 32, 33});
       },
       {31, 32, 33}},
      {4,
       "F04",
       [](Bytes& b) {
         // A count of 3, then that many references.
         b.Ls({3, 4, 0, -1});
       },
       {3, 4, 0, -1}},
      // ref, mode 5, k, two values.
      {5,
       "F05",
       [](Bytes& b) {
         b.L(4).I(5).I(9).Ls({51, 52});
       },
       {4, 5, 9, 51, 52}},
      {6,
       "F06",
       [](Bytes& b) {
         b.Ls({61, 62, 63, 64, 65, 4});
       },
       {61, 62, 63, 64, 65, 4}},
      {7,
       "F07",
       [](Bytes& b) {
         b.Ls({71, 72, 73, 74, 75, 4, 9});
       },
       {71, 72, 73, 74, 75, 4, 9}},
      {8,
       "F08",
       [](Bytes& b) {
         b.Ls({81, 82, 83, 84, 85, 4, 5, 6, 7});
       },
       {81, 82, 83, 84, 85, 4, 5, 6, 7}},
      {9,
       "F09",
       [](Bytes& b) {
         b.Ls({91, 92, 93, 94, 95, 4, 5, 6});
       },
       {91, 92, 93, 94, 95, 4, 5, 6}},
      {10,
       "F10",
       [](Bytes& b) {
         b.Ls({101, 102, 103, 104, 105, 4, 5, 6});
       },
       {101, 102, 103, 104, 105, 4, 5, 6}},
      {11,
       "F11",
       [](Bytes& b) {
         b.Ls({111, 112, 113, 114, 115, 4, 5});
       },
       {111, 112, 113, 114, 115, 4, 5}},
      {12,
       "F12",
       [](Bytes& b) {
         b.Ls({4, 3, 5, 6, 7});
       },
       {4, 3, 5, 6, 7}},
      {13,
       "F13",
       [](Bytes& b) {
         b.Ls({131, 132, 133, 134, 135, 136, 137, 4});
       },
       {131, 132, 133, 134, 135, 136, 137, 4}},
      {14,
       "F14",
       [](Bytes& b) {
         b.Ls({141, 142});
       },
       {141, 142}},
      {15,
       "F15",
       [](Bytes& b) {
         b.Ls({151, 152, 153, 154});
       },
       {151, 152, 153, 154}},
      {16,
       "F16",
       [](Bytes& b) {
         b.Ls({2, 161, 162});
       },
       {2, 161, 162}},
      // 3 values, n = 2, then value, ref, value, ref.
      {17,
       "F17",
       [](Bytes& b) {
         b.Ls({171, 172, 173, 2, 174, 4, 175, -1});
       },
       {171, 172, 173, 2, 174, 4, 175, -1}},
      {18, "F18", [](Bytes&) {}, {}},
      {19, "F19", [](Bytes&) {}, {}},
      {20, "F20", [](Bytes&) {}, {}},
      {21,
       "F21",
       [](Bytes& b) {
         // The smallest 32-bit value is formed by subtraction because 2147483648 does not fit an
         // int. Its 11 characters still leave one blank in a field of 12.
         b.Ls({211, 212, 213, 214, -2147483647 - 1});
       },
       {211, 212, 213, 214, -2147483647L - 1}},
  };
  // All kinds share one file, so a body read with the wrong length shifts the flavors behind it
  // and the comparison fails from there on.
  N2File n;
  n.Prim();
  std::string expected;
  for (const auto& kind : kinds) {
    kind.body(n.Flavor(kind.code));
    // last_id() has to be asked after Flavor(), which sets it to the flavor just begun.
    expected += Flav(kind.keyword, static_cast<long>(n.last_id()), kind.printed);
  }
  const auto r = ConvertBytes(n.Build());
  ExpectDone(r);
  EXPECT_EQ(r.vertex, "");
  EXPECT_EQ(r.flavor, Crlf(expected));
}

using Case = testing_support::ConvertCase;

void ExpectCases(const std::vector<Case>& cases) {
  testing_support::ExpectCases(cases, 2);
}

TEST(UnshapeN2, SectionsAndNames) {
  Bytes prim_only;
  // The header size and the PRIM length are 0 here, and the conversion is still expected to
  // succeed, so it must not depend on either.
  prim_only.L(kMagic).L(0).L(0).Tag("PRIM").L(0).L(0).L(4).L(14).B(0).Ls({1, 2});
  Bytes prep_40;  // two entries; the next tag follows them, 32 bytes after the length
  // 40 / 16 gives two whole entries of four longs. The remaining 8 bytes are not in the file, so a
  // walk that moved on by the full length would miss the PRIM tag.
  prep_40.L(kMagic).L(0).L(0).Tag("PREP").L(0).L(40).Ls({1, 2, 3, 4, 5, 6, 7, 8});
  prep_40.Tag("PRIM").L(0).L(0).L(4).L(14).B(0).Ls({1, 2});
  Bytes strn_1;  // no names; the end byte and the blanks are passed over
  strn_1.L(kMagic).L(0).L(0).Tag("STRN").L(0).L(1).B(0xFF).Text("   ");
  strn_1.Tag("PRIM").L(0).L(0).L(4).L(14).B(0).Ls({1, 2});
  Bytes strn_0;  // no names; one byte is still passed over, whatever it is
  // The byte passed over is the first letter of the next tag, so a reader that searched for a P
  // would begin one byte early. PRIM then starts at 25: the walk must not round up to a multiple
  // of 4.
  strn_0.L(kMagic).L(0).L(0).Tag("STRN").L(0).L(0).B('P');
  strn_0.Tag("PRIM").L(0).L(0).L(4).L(14).B(0).Ls({1, 2});
  // The same line serves all four layouts, because the ID counts from the PRIM section's base and
  // not from the start of the file.
  const std::string f14 = Flav("F14", 4, {1, 2});
  ExpectCases({
      {"only PRIM: record base at 24, first flavor at 28", prim_only.bytes(), f14, ""},
      {"PREP of length 40", prep_40.bytes(), f14, Vtx(1, 2, 3, 4) + Vtx(5, 6, 7, 8)},
      {"STRN of length 1", strn_1.bytes(), f14, ""},
      {"STRN of length 0", strn_0.bytes(), f14, ""},
      {"names of 9, 8, 1 and 0 characters, and a long one, printed whole",
       N2File()
           .Strn({"ROADS.BMP", "ABCD.BMP", "A", "", "A_VERY_LONG_TEXTURE_NAME.BMP"})
           .Prim()
           .Build(),
       "FIL ROADS.BMP\nFIL ABCD.BMP\n" + Fil("A") + Fil("") + "FIL A_VERY_LONG_TEXTURE_NAME.BMP\n",
       ""},
      {"a first long of 6 characters gets a blank of its own",
       N2File().Prep({123456, 1, 2, 3, -12345, 4, 5, 6, 99999, 7, 8, 9}).Prim().Build(), "",
       "VTX 123456           1           2           3\n"
       "VTX -12345           4           5           6\n"
       "VTX 99999           7           8           9\n"},
  });
}

TEST(UnshapeN2, LimitOfTheFlavorArea) {
  // Three F03 at IDs 4, 21 and 38; a fourth flavor behind them is read only
  // when the limit lets the walk reach it.
  N2File n;
  n.Prim();
  n.Flavor(3).Ls({1, 1, 1});
  n.Flavor(3).Ls({2, 2, 2});
  n.Flavor(3).Ls({3, 3, 3});
  ASSERT_EQ(n.last_id(), 38);
  const std::string one = Flav("F03", 4, {1, 1, 1});
  const std::string two = one + Flav("F03", 21, {2, 2, 2});
  const std::string three = two + Flav("F03", 38, {3, 3, 3});
  // The limit is compared with the ID of the next flavor, and one that equals it is still read.
  // The first flavor is read even with a limit below its ID, provided there are bytes for it.
  ExpectCases({
      {"limit 0", n.Build(0), one, ""},
      {"limit -1", n.Build(-1), one, ""},
      {"limit 3", n.Build(3), one, ""},
      {"limit 21", n.Build(21), two, ""},
      {"limit 37: the flavor at 38 lies beyond it", n.Build(37), two, ""},
      {"limit equal to the last ID", n.Build(38), three, ""},
      // What reshape writes for an object without flavors.
      {"limit 0 and nothing behind it", N2File().Prim().Build(0), "", ""},
  });
}

TEST(UnshapeN2, KindsWithoutBodyGetAnIdLine) {
  for (const std::int32_t code : {1, 18, 19, 20}) {
    N2File n;
    n.Prim().Flavor(code);
    // The bodiless flavor takes its code long and head byte, 5 bytes, so this F03 gets ID 4 + 5 =
    // 9. Reading any body for the first would break its line.
    n.Flavor(3).Ls({7, 8, 9});  // begins 5 bytes after the bodiless flavor's code
    char keyword[8];
    std::snprintf(keyword, sizeof keyword, "F%02d", code);
    ExpectCases({{keyword, n.Build(), Flav(keyword, 4) + Flav("F03", 9, {7, 8, 9}), ""}});
  }
}

TEST(UnshapeN2, F02PartsDependOnA) {
  auto f02 = [](std::int64_t a, const std::function<void(Bytes&)>& rest) {
    N2File n;
    // n is fixed at 2 with the values 10 and 11, so the cases differ in a and in what rest
    // appends.
    rest(n.Prim().Flavor(2).Ls({a, 5, 2, 10, 11}));
    return n.Build();
  };
  // In these cases a positive a brings 2n ints, and a = 3 alone brings n more values after them.
  // The cases 2 and 4 on either side show that 3 is matched exactly, not as a lower bound.
  ExpectCases({
      {"a = 0: no ints", f02(0, [](Bytes&) {}), Flav("F02", 4, {0, 5, 2, 10, 11}), ""},
      {"a = -1: no ints", f02(-1, [](Bytes&) {}), Flav("F02", 4, {-1, 5, 2, 10, 11}), ""},
      {"a = 1: 2n ints", f02(1, [](Bytes& b) { b.I(1).I(-2).I(3).I(32767); }),
       Flav("F02", 4, {1, 5, 2, 10, 11, 1, -2, 3, 32767}), ""},
      {"a = 2: ints, no more values", f02(2, [](Bytes& b) { b.I(1).I(2).I(3).I(4); }),
       Flav("F02", 4, {2, 5, 2, 10, 11, 1, 2, 3, 4}), ""},
      {"a = 4: ints, no more values", f02(4, [](Bytes& b) { b.I(1).I(2).I(3).I(4); }),
       Flav("F02", 4, {4, 5, 2, 10, 11, 1, 2, 3, 4}), ""},
      {"a = 3: ints and n more values",
       f02(3,
           [](Bytes& b) {
             b.I(1).I(2).I(3).I(4).Ls({-7, 8});
           }),
       Flav("F02", 4, {3, 5, 2, 10, 11, 1, 2, 3, 4, -7, 8}), ""},
  });
}

TEST(UnshapeN2, F05Modes) {
  auto f05 = [](std::int64_t mode, std::int64_t k, const std::function<void(Bytes&)>& rest) {
    N2File n;
    // The fixed part is 8 bytes: a 4-byte reference, then mode and k as 2-byte ints.
    rest(n.Prim().Flavor(5).L(4).I(mode).I(k));
    return n.Build();
  };
  // In mode 0 k is the last index, so k + 1 ints follow: k = 2 gives three, -1 gives none, and a
  // negative count also means none. In modes 1, 4 and 5 k is printed but counts nothing, and 70000
  // would not survive being read as a 2-byte int.
  ExpectCases({
      {"mode 0, k = 2: three ints", f05(0, 2, [](Bytes& b) { b.I(-1).I(2).I(3); }),
       Flav("F05", 4, {4, 0, 2, -1, 2, 3}), ""},
      {"mode 0, k = 0: one int", f05(0, 0, [](Bytes& b) { b.I(9); }), Flav("F05", 4, {4, 0, 0, 9}),
       ""},
      {"mode 0, k = -1: none", f05(0, -1, [](Bytes&) {}), Flav("F05", 4, {4, 0, -1}), ""},
      {"mode 0, k = -32768: none", f05(0, -32768, [](Bytes&) {}), Flav("F05", 4, {4, 0, -32768}),
       ""},
      {"mode 1: one value", f05(1, 7, [](Bytes& b) { b.L(-70000); }),
       Flav("F05", 4, {4, 1, 7, -70000}), ""},
      {"mode 4: one value", f05(4, 7, [](Bytes& b) { b.L(70000); }),
       Flav("F05", 4, {4, 4, 7, 70000}), ""},
      {"mode 5: two values",
       f05(5, -3,
           [](Bytes& b) {
             b.Ls({1, 2});
           }),
       Flav("F05", 4, {4, 5, -3, 1, 2}), ""},
  });
  // k = 32767: k + 1 is formed in 32 bits, so 32768 ints follow.
  N2File n;
  Bytes& body = n.Prim().Flavor(5).L(4).I(0).I(32767);
  for (int i = 0; i < 32768; ++i)
    body.I(i % 7);
  // This flavor shows that the long run of ints was consumed exactly; one int too few or too many
  // would spoil its line.
  n.Flavor(3).Ls({1, 2, 3});
  const auto r = ConvertBytes(n.Build());
  ExpectDone(r);
  const std::string f05_line = r.flavor.substr(0, r.flavor.find('\n') + 1);
  // 10 characters for the keyword and ID, 12 for each of the 3 + 32768 numbers, 2 for the line
  // end.
  EXPECT_EQ(f05_line.size(), 10 + 12 * (3 + 32768) + 2u);
  // The ID is 4 plus the 5-byte head, the 8 fixed bytes and 32768 * 2 = 65536 bytes of ints, so
  // 65553.
  EXPECT_EQ(r.flavor.substr(f05_line.size()), Crlf(Flav("F03", 4 + 5 + 8 + 65536, {1, 2, 3})));
}

struct StopCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::string message;
  std::string flavor;  // flavor.def as far as it was written
};

void ExpectStops(const std::vector<StopCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = ConvertBytes(c.bytes);
    // An ASSERT, because the lines below dereference stop. It leaves the function, so later cases
    // do not run after a conversion that failed to stop.
    ASSERT_TRUE(r.stop.has_value());
    EXPECT_EQ(r.stop->kind(), toolkit::FatalStop::Kind::Conversion);
    EXPECT_EQ(r.stop->message(), c.message);
    ASSERT_TRUE(r.error_at.has_value());
    // The screen text compared below is 38 characters long, so column 39 is the place right behind
    // it, where an error word can follow.
    EXPECT_EQ(r.error_at->column, 39);
    EXPECT_EQ(r.error_at->row, 6);
    EXPECT_EQ(r.flavor, Crlf(c.flavor));
    EXPECT_EQ(r.screen, "Processing      obj.3do [N2 3DO File] ");
  }
}

TEST(UnshapeN2, FatalStops) {
  auto with_code = [](std::int64_t code) {
    N2File n;
    // A good flavor comes first, so the cases also show that lines written before the stop are
    // kept.
    n.Prim().Flavor(3).Ls({1, 2, 3});
    n.Flavor(code).Ls({0, 0, 0});
    return n.Build();
  };
  auto f05_mode = [](std::int64_t mode) {
    N2File n;
    // The body starts at 33: reference to 36, mode to 38, k to 40. The stop is reported at 41,
    // after k, which is why k is already in the text.
    n.Prim().Flavor(5).L(4).I(mode).I(6).Ls({0, 0});
    return n.Build();
  };
  Bytes strn_first;  // STRN at 12, then PREP at 32: the PREP test is behind us
  // The sections are tried in one fixed order. After STRN only PRIM is accepted, and the reported
  // 36 is the position after the 4-byte tag at 32.
  strn_first.L(kMagic).L(0).L(0).Tag("STRN").L(0).L(6).Text("ROAD").B(0).B(0xFF).Text("  ");
  strn_first.Tag("PREP").L(0).L(16).Ls({1, 2, 3, 4});
  Bytes header_only;
  // The file has 12 bytes but the message says 16: the position moves on by the tag's 4 bytes even
  // past the end.
  header_only.L(kMagic).L(0).L(0);
  const std::string f03 = Flav("F03", 4, {1, 2, 3});
  // The offsets are the reading position after the refused item, not its start. For 0x10003 the
  // lower half alone would be a valid 3, so the code has to be compared as a whole long.
  ExpectStops({
      // Code offsets: the second flavor's code at 24 + 21 = 45, its head byte at 49.
      {"code 22", with_code(22), "Unexpected value: 22 at 50", f03},
      {"code 0", with_code(0), "Unexpected value: 0 at 50", f03},
      {"code with a nonzero upper half", with_code(0x10003), "Unexpected value: 65539 at 50", f03},
      {"negative code", with_code(-3), "Unexpected value: -3 at 50", f03},
      {"F05 mode 2", f05_mode(2), "New mode: 2 in Flavor 5 at 41",
       "F05      4           4           2           6"},
      {"F05 mode -1", f05_mode(-1), "New mode: -1 in Flavor 5 at 41",
       "F05      4           4          -1           6"},
      {"STRN before PREP", strn_first.bytes(), "File doesn't have a PRIM section in 36",
       Fil("ROAD")},
      {"no section at all", header_only.bytes(), "File doesn't have a PRIM section in 16", ""},
  });
}

TEST(UnshapeN2, DamagedFilesStopWhereTheDataRunsOut) {
  // Takes the bytes by value, so f03 can be cut at several sizes.
  auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
  };
  auto prim_with = [](const std::function<void(N2File&)>& flavors) {
    N2File n;
    n.Prim();
    flavors(n);
    return n.Build();
  };
  // The F03 takes bytes 28 to 44; blanks fill the file up to 48.
  const auto f03 = prim_with([](N2File& n) { n.Flavor(3).Ls({1, 2, 3}); });
  // This many references of 4 bytes need more than 32 bits to count. The size check must not wrap
  // around to a small number and let the flavor through.
  const auto big_count = prim_with([](N2File& n) { n.Flavor(4).Ls({0x7FFFFFFF, 4, 4}); });
  const auto f04 = prim_with([](N2File& n) { n.Flavor(4).Ls({1000, 4, 4}); });
  // With a = 3 and n = 2 two more values are due, but there is one, and the three blanks of
  // padding leave the second a byte short. The 9 is not printed, since the values are checked as a
  // group.
  const auto f02 = prim_with([](N2File& n) {
    n.Flavor(2).Ls({3, 0, 2, 1, 2}).I(1).I(2).I(3).I(4).L(9);
  });
  const auto f05 = prim_with([](N2File& n) { n.Flavor(5).L(4).I(0).I(100).I(1).I(2); });
  Bytes prep;
  prep.L(kMagic).L(0).L(0).Tag("PREP").L(0).L(32).Ls({1, 2, 3, 4});
  Bytes strn;
  strn.L(kMagic).L(0).L(0).Tag("STRN").L(0).L(40).Text("ROAD").B(0);
  Bytes unended_name;
  unended_name.L(kMagic).L(0).L(0).Tag("STRN").L(0).L(3).Text("ROADS.BMP");
  N2File short_limit;  // the limit announces a second flavor that is not there
  // The F03 ends at 45 and padding fills the file up to 48, which leaves 3 bytes where a flavor
  // head needs 5.
  short_limit.Prim().Flavor(3).Ls({1, 2, 3});
  // Here the offset names the start of the section or of the flavor's code, unlike the offsets in
  // FatalStops.
  ExpectStops({
      {"F03 missing a value", cut(f03, 37), "Unexpected end of file in F03 at 28", "F03      4"},
      {"F04 count of 2147483647", big_count, "Unexpected end of file in F04 at 28",
       "F04      4  2147483647"},
      {"F04 count of 1000", f04, "Unexpected end of file in F04 at 28", "F04      4        1000"},
      {"F02 missing its last value", f02, "Unexpected end of file in F02 at 28",
       "F02      4           3           0           2           1           2           1"
       "           2           3           4"},
      {"F05 missing its ints", f05, "Unexpected end of file in F05 at 28",
       "F05      4           4           0         100"},
      {"F05 ending inside k", cut(f05, 24 + 5 + 7), "Unexpected end of file in F05 at 28",
       "F05      4"},
      {"flavor head cut", cut(f03, 31), "Unexpected end of file in the PRIM section at 28", ""},
      {"limit announcing a missing flavor", short_limit.Build(100),
       "Unexpected end of file in the PRIM section at 45", Flav("F03", 4, {1, 2, 3})},
      {"limit 4 and nothing behind it", N2File().Prim().Build(4),
       "Unexpected end of file in the PRIM section at 28", ""},
      {"PRIM head cut", cut(f03, 22), "Unexpected end of file in the PRIM section at 12", ""},
      {"PREP entries missing", prep.bytes(), "Unexpected end of file in the PREP section at 12",
       ""},
      {"PREP head cut", cut(prep.bytes(), 20), "Unexpected end of file in the PREP section at 12",
       ""},
      {"STRN longer than the file", strn.bytes(),
       "Unexpected end of file in the STRN section at 12", ""},
      {"name without its zero byte", unended_name.bytes(),
       "Unexpected end of file in the STRN section at 12", ""},
  });
}

// samples/span_n2.3do: a small bridge span made by the builder above.
std::vector<std::uint8_t> SpanSample() {
  N2File n;
  n.Prep({0, -4000, 0, 1200, 1, 4000, 0, 1200, 2, 4000, 300, 1200, 3, -4000, 300, 1200});
  n.Strn({"ROAD.BMP", "RAIL.BMP"});
  n.Prim();
  // The flavors get the IDs 4, 21, 46, 67, 100, 105 and 126, each the one before plus that
  // flavor's size. Changing a body moves the later IDs, and with them the F04's references,
  // kSpanFlavor and the cut in N2Variant().
  n.Flavor(3).Ls({0, 150, 4000});
  n.Flavor(16).Ls({4, 0, 1, 2, 3});
  n.Flavor(5).L(4).I(0).I(3).I(0).I(1).I(2).I(3);
  n.Flavor(2).Ls({1, 0, 2, 1, 2}).I(0).I(0).I(64).I(64);
  n.Flavor(18);
  // Three references, to the F03 at 4, the F16 at 21 and the F05 at 46.
  n.Flavor(4).Ls({3, 4, 21, 46});
  n.Flavor(17).Ls({0, 0, 1, 1, 500, 4});
  return n.Build();
}

const std::string kSpanFlavor =
    "FIL ROAD.BMP\n"
    "FIL RAIL.BMP\n" +
    Flav("F03", 4, {0, 150, 4000}) + Flav("F16", 21, {4, 0, 1, 2, 3}) +
    Flav("F05", 46, {4, 0, 3, 0, 1, 2, 3}) + Flav("F02", 67, {1, 0, 2, 1, 2, 0, 0, 64, 64}) +
    Flav("F18", 100) + Flav("F04", 105, {3, 4, 21, 46}) + Flav("F17", 126, {0, 0, 1, 1, 500, 4});

}  // namespace

// N2's row of the tagged readers' table (unshape_tagged_test.cpp).
testing_support::TaggedVariant testing_support::N2Variant() {
  TaggedVariant v;
  v.magic = kMagic;
  v.tags = {"PREP", "STRN", "PRIM"};
  // The code long and the head byte.
  v.head_bytes = 5;
  v.random_seed = 20240602;
  // The range goes past both ends of the kinds 1 to 21, so random files also meet codes such as 0
  // and 22 that stop the conversion.
  for (std::int32_t code = 0; code <= 23; ++code)
    v.random_codes.push_back(code);
  v.aside_seed = 616;
  v.aside_codes = {0, 1, 2, 3, 5, 16, 23};
  v.large = [](std::mt19937& rng) {
    // 18000 entries of 16 bytes make 288000 bytes of PREP. The values come from the caller's
    // generator, so its seed decides the file.
    std::vector<std::int32_t> prep(18000 * 4);
    for (auto& value : prep)
      value = static_cast<std::int32_t>(rng());
    N2File big;
    big.Prep(prep).Strn({"ROAD.BMP", "RAIL.BMP"}).Prim();
    // Each round adds 17 + 25 = 42 bytes, 126000 in the end.
    for (int i = 0; i < 3000; ++i) {
      big.Flavor(3).Ls({0, 150, 4000});
      big.Flavor(16).Ls({4, 0, 1, 2, 3});
    }
    return big.Build();
  };
  v.process = readers::WriteN2Definitions;
  v.sample_name = "span_n2.3do";
  v.sample = SpanSample();
  v.done_screen =
      "Processing  span_n2.3do [N2 3DO File] DONE\n"
      "------------------------------------------------------------------"
      "------------\n"
      "The information was stored in VERTEX.DEF and FLAVOR.DEF\n\n";
  v.flavor = Crlf(kSpanFlavor);
  v.vertex = Crlf(Vtx(0, -4000, 0, 1200) + Vtx(1, 4000, 0, 1200) + Vtx(2, 4000, 300, 1200) +
                  Vtx(3, -4000, 300, 1200));
  v.type_line = "TYP 2\r\n";
  // Cut inside the ints of the F05 (code at 132 + 46, mode part from 191).
  v.damaged_name = "cut.3do";
  // At 195 two of the four ints that k = 3 asks for are left, so the stop falls inside this flavor
  // and is reported at its code, 132 + 46 = 178.
  v.damage = [](std::vector<std::uint8_t>& cut) { cut.resize(195); };
  v.partial_args = {"--partial", "cut.3do"};
  v.partial_screen =
      "Processing      cut.3do [N2 3DO File] ERROR\n"
      "Unexpected end of file in F05 at 178\n";
  // The F16 line is complete and has its line end. The F05 line breaks off after k without one,
  // because its ints are checked together before any is printed.
  v.kept_tail =
      Crlf(Flav("F16", 21, {4, 0, 1, 2, 3})) + "F05     46           4           0           3";
  return v;
}
