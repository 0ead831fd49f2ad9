// unshape on GP objects: the section walk, the 32 flavor kinds, F05's
// selector, the handler list, the fatal stops and damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <utility>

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

constexpr std::int32_t kMagic = 0x33444F34;

// A GP file: header, then the sections in the order they are added; Build()
// fills in the limit of the flavor area.
class GPFile {
 public:
  // The header is three longs, 12 bytes, so the first section starts at byte 12. The absolute
  // positions in the expected messages below count on that.
  GPFile() { b_.L(kMagic).L(0).L(0); }
  // NORM, XYZS or PLAN with the longs of its entries.
  GPFile& Table(const char* tag, std::initializer_list<std::int64_t> longs) {
    // The size is in bytes and leaves out the 12-byte section head. One entry of four longs gives
    // size 16 and a section of 28 bytes, so a NORM at 12 is followed by the next tag at 40.
    b_.Tag(tag).L(0).L(static_cast<std::int64_t>(longs.size()) * 4).Ls(longs);
    return *this;
  }
  // The size covers the names, their zero bytes and the end byte, but not the blanks behind them,
  // which the reader has to pass over before the next tag. A.BMP and ROADS.BMP give 6 + 10 + 1 =
  // 17.
  GPFile& Strn(std::initializer_list<std::string_view> names, int blanks = 2) {
    b_.Tag("STRN").L(0);
    // The size is known only after the loop over the names, so its place is kept and filled in
    // afterwards.
    const std::size_t size_at = b_.size();
    b_.L(0);
    // Starts at 1 for the end byte that follows the last name.
    std::int64_t size = 1;
    for (auto name : names) {
      b_.Text(name).B(0);
      size += static_cast<std::int64_t>(name.size()) + 1;
    }
    b_.B(0).PatchL(size_at, size);
    for (int i = 0; i < blanks; ++i)
      b_.B(0x20);
    return *this;
  }
  // Must come before the first Flavor(), since it sets the base from which flavor IDs are counted.
  // The limit long itself sits at ID 0, so the first flavor gets ID 4. In a file without tables
  // the base is 24 and that flavor's code is at byte 28.
  GPFile& Prim() {
    b_.Tag("PRIM").L(0).L(0);
    base_ = b_.size();
    b_.L(0);
    return *this;
  }
  // Notes the ID, writes the code and hands back the builder's own buffer, to which the caller
  // appends the body. Body lengths aren't checked, which lets tests write flavors that are too
  // short. The reference is good only as long as the GPFile lives.
  Bytes& Flavor(std::int32_t code) {
    last_ = static_cast<std::int64_t>(b_.size() - base_);
    return b_.L(code);
  }
  // The size is passed separately from the longs so that the two can disagree, as in the tests
  // with size 10 and with a missing long.
  GPFile& Hand(std::int64_t size, std::initializer_list<std::int64_t> longs) {
    b_.Tag("HAND").L(0).L(size).Ls(longs);
    return *this;
  }
  // Gives direct access for sections whose size or contents the methods above would not produce,
  // such as a NORM of size 15 without entries.
  Bytes& raw() { return b_; }
  std::int64_t last_id() const { return last_; }
  // The limit is the last flavor's ID unless given.
  std::vector<std::uint8_t> Build(std::optional<std::int64_t> limit = {}) const {
    // Patching a copy leaves the builder as it was, so one object can be built several times with
    // different limits, and sections can still be added afterwards.
    Bytes b = b_;
    // A base of 0 means that Prim() was not called and there is no limit long to fill in. It can't
    // be a real base, because the header occupies the start of the file.
    if (base_ != 0) b.PatchL(base_, limit.value_or(last_));
    return b.bytes();
  }

 private:
  Bytes b_;
  // File offset of the limit long, 0 until Prim() is called.
  std::size_t base_ = 0;
  // ID of the flavor added last. Build() uses it as the limit, and 0 stays in place if there is no
  // flavor.
  std::int64_t last_ = 0;
};

// Expected lines, formatted with printf as the definition files are meant to be.
std::string Longs(std::string line, const std::vector<long>& longs) {
  char buf[32];
  for (long v : longs) {
    std::snprintf(buf, sizeof buf, "%12ld", v);
    line += buf;
  }
  return line + "\n";
}

// The head of the line is 11 characters wide: the keyword, a blank and 7 columns for the ID. The
// tests that cut an unfinished line with substr() rely on this width.
std::string Flav(const char* keyword, long id, const std::vector<long>& longs = {}) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s %7ld", keyword, id);
  return Longs(buf, longs);
}

// Table lines have a head of 9 characters, since the index takes 5 columns where a flavor's ID
// takes 7.
std::string Entry(const char* keyword, int index, const std::vector<long>& longs) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s %5d", keyword, index);
  return Longs(buf, longs);
}

// A handler line carries no ID; the blanks fill the same 11 columns as a flavor's head, so the
// values line up with those above.
std::string Hnd(const std::vector<long>& longs) {
  return Longs("HND        ", longs);
}

void ExpectDone(const Converted& r) {
  testing_support::ExpectDone(r, 3);
}

using Case = testing_support::ConvertCase;

void ExpectCases(const std::vector<Case>& cases) {
  testing_support::ExpectCases(cases, 3);
}

// Tables go to vertex.def, numbered from 0 within each table, while names, flavors and handlers go
// to flavor.def in file order. F06 takes its code and two longs, 12 bytes, which puts F04 at ID 4
// + 12 = 16.
TEST(UnshapeGP, WholeFileInEveryOutputLine) {
  GPFile g;
  g.Table("NORM", {1, 2, 3, 4});
  g.Table("XYZS", {-100, 200, -300, 0, 5, 6, 7, 8});
  g.Table("PLAN", {0, 1, 0, -2147483647 - 1});
  g.Strn({"A.BMP", "ROADS.BMP"});
  g.Prim();
  g.Flavor(6).Ls({7, 12});
  g.Flavor(4).Ls({2, 4, 15});
  g.Hand(12, {1, -1, 40000});
  const auto r = ConvertBytes(g.Build());
  ExpectDone(r);
  EXPECT_EQ(r.vertex, Crlf("NRM     0           1           2           3           4\n"
                           "XYZ     0        -100         200        -300           0\n"
                           "XYZ     1           5           6           7           8\n"
                           "PLN     0           0           1           0 -2147483648\n"));
  EXPECT_EQ(r.flavor, Crlf("FIL    A.BMP\n"
                           "FIL ROADS.BMP\n"
                           "F06       4           7          12\n"
                           "F04      16           2           4          15\n"
                           "HND                   1          -1       40000\n"));
}

// Up to code 33 the keyword is the code in hexadecimal, so 33 is F21; from 2075 on it is the last
// two decimal digits, so 2075 is F75. The flavors stand back to back in one file, so a wrong
// length for one kind also spoils the lines behind it.
TEST(UnshapeGP, EveryKindPrintsItsFixedLongsAndItsCountedLongs) {
  struct Kind {
    std::int32_t code;
    const char* keyword;
    int fixed;   // longs of the fixed part
    int factor;  // further longs per unit of the count (the last fixed long); 0: none
  };
  const Kind kinds[] = {
      {3, "F03", 5, 0},    {4, "F04", 1, 1},    {6, "F06", 2, 0},    {7, "F07", 3, 0},
      {8, "F08", 5, 0},    {9, "F09", 4, 0},    {10, "F0A", 4, 0},   {11, "F0B", 3, 0},
      {13, "F0D", 8, 0},   {14, "F0E", 2, 0},   {15, "F0F", 15, 4},  {16, "F10", 1, 1},
      {17, "F11", 4, 2},   {19, "F13", 8, 0},   {20, "F14", 2, 0},   {22, "F16", 8, 0},
      {23, "F17", 1, 1},   {25, "F19", 9, 0},   {29, "F1D", 2, 2},   {30, "F1E", 2, 3},
      {31, "F1F", 3, 3},   {32, "F20", 3, 4},   {33, "F21", 3, 4},   {2075, "F75", 2, 1},
      {2076, "F76", 2, 2}, {2077, "F77", 2, 2}, {2078, "F78", 2, 3}, {2079, "F79", 3, 3},
      {2080, "F80", 3, 4}, {2081, "F81", 3, 4}, {2082, "F82", 3, 5},
  };
  GPFile g;
  g.Prim();
  std::string expected;
  // Fillers are built from the code, such as 301 to 305 for F03, so a value printed in the wrong
  // place shows. A counted kind gets 2 as its last fixed long and then twice its factor: F0F has
  // 15 fixed longs and 8 further ones.
  for (const auto& kind : kinds) {
    std::vector<long> longs;
    for (int i = 1; i < kind.fixed; ++i)
      longs.push_back(kind.code * 100 + i);
    longs.push_back(kind.factor != 0 ? 2 : kind.code * 100 + kind.fixed);
    for (int i = 0; i < 2 * kind.factor; ++i)
      longs.push_back(-i);
    Bytes& body = g.Flavor(kind.code);
    for (long v : longs)
      body.L(v);
    // The ID is still this flavor's after the body was written, because Flavor() alone changes it.
    expected += Flav(kind.keyword, static_cast<long>(g.last_id()), longs);
  }
  g.Flavor(5).Ls({1, 4, 99});  // the selector kind, the 32nd
  expected += Flav("F05", static_cast<long>(g.last_id()), {1, 4, 99});
  const auto r = ConvertBytes(g.Build());
  ExpectDone(r);
  EXPECT_EQ(r.flavor, Crlf(expected));
  EXPECT_EQ(r.vertex, "");
}

// K values of 1, 4 and 32 bring one further long, 5 and 8 two, 12 three, and 13 and 17 four. The
// number isn't proportional to K, and 32 falls back to one, so a rule such as "larger K, more
// longs" would fail.
TEST(UnshapeGP, F05SelectorDecidesTheFurtherLongs) {
  const struct {
    std::int64_t k;
    int further;
  } selectors[] = {{1, 1}, {4, 1}, {32, 1}, {5, 2}, {8, 2}, {12, 3}, {13, 4}, {17, 4}};
  for (const auto& s : selectors) {
    GPFile g;
    Bytes& body = g.Prim().Flavor(5).Ls({7, s.k});
    std::vector<long> longs = {7, static_cast<long>(s.k)};
    for (int i = 0; i < s.further; ++i) {
      body.L(50 + i);
      longs.push_back(50 + i);
    }
    // F05 takes 3 + further longs with its code. For K = 12 that is 24 bytes, so F0E is expected
    // at ID 4 + 24 = 28, and a wrong number of longs would make the reader take a body value for a
    // code.
    g.Flavor(14).Ls({1, 2});  // the next flavor starts right behind them
    // Kept in a named string because the case holds a plain pointer to its text, which must stay
    // valid until ExpectCases has run.
    const std::string k = "K = " + std::to_string(s.k);
    ExpectCases({{k.c_str(), g.Build(),
                  Flav("F05", 4, longs) + Flav("F0E", 4 + 4 * (3 + s.further), {1, 2}), ""}});
  }
}

TEST(UnshapeGP, CountsTablesNamesAndHandlers) {
  // A file with a single flavor at ID 4, whose limit is 4 as well, and nothing behind it.
  auto one = [](std::int32_t code, std::initializer_list<std::int64_t> longs) {
    GPFile g;
    g.Prim().Flavor(code).Ls(longs);
    return g.Build();
  };
  GPFile tables;  // sizes below 16 list nothing; 40 lists two entries, the tag follows them
  tables.raw().Tag("NORM").L(0).L(15);
  tables.raw().Tag("XYZS").L(0).L(-16);
  // 40 bytes hold two whole entries of 16. The 8 bytes left over are neither printed nor skipped:
  // PRIM's tag stands 32 bytes behind the table's head and must be found there.
  tables.raw().Tag("PLAN").L(0).L(40).Ls({1, 2, 3, 4, 5, 6, 7, 8});
  tables.Prim().Flavor(14).Ls({1, 2});
  GPFile strn_0;  // the byte behind the size is passed over all the same
  // If this byte were not passed over, the next tag would be read as PPRI and the file would stop.
  strn_0.raw().Tag("STRN").L(0).L(0).B('P');
  strn_0.Prim().Flavor(14).Ls({1, 2});
  GPFile strn_1;
  // Size 1 is an empty name list with its end byte; the five blanks check that the padding may
  // have any length, not just the default two.
  strn_1.raw().Tag("STRN").L(0).L(1).B(0).Text("     ");
  strn_1.Prim().Flavor(14).Ls({1, 2});
  GPFile strn_11;  // one name of 9 characters, its zero and the end byte
  strn_11.Strn({"ROADS.BMP"}, 0).Prim().Flavor(14).Ls({1, 2});
  GPFile hand_10;
  hand_10.Prim().Flavor(14).Ls({1, 2});
  // 10 bytes hold two whole longs, so two values are printed and what follows them is ignored.
  hand_10.Hand(10, {5, -6}).raw().I(7);
  GPFile hand_only;  // HAND in PRIM's place
  hand_only.Table("NORM", {1, 2, 3, 4}).Hand(8, {9, 10});
  GPFile hand_then_more;  // nothing behind HAND is read
  hand_then_more.Prim().Flavor(14).Ls({1, 2});
  hand_then_more.Hand(0, {}).raw().Tag("NORM").Ls({1, 2, 3});
  GPFile empty_prim;
  empty_prim.Prim();
  const std::string f0e = Flav("F0E", 4, {1, 2});
  // A count of zero or less is printed but brings no further longs. The F1E case guards the
  // multiplication: 3 x -1073741825 is -3221225475, which would wrap to 1073741821 in 32 bits and
  // ask for data that isn't there. An empty flavor area passes here because its limit is 0 and the
  // file ends right behind it.
  ExpectCases({
      {"F04 count 0", one(4, {0}), Flav("F04", 4, {0}), ""},
      {"F10 count -1", one(16, {-1}), Flav("F10", 4, {-1}), ""},
      {"F17 count -2147483648", one(23, {-2147483647 - 1}), Flav("F17", 4, {-2147483647L - 1}), ""},
      {"F1E count -1073741825: no further longs", one(30, {9, -1073741825}),
       Flav("F1E", 4, {9, -1073741825}), ""},
      {"F82 count 2", one(2082, {1, 2, 2, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}),
       Flav("F82", 4, {1, 2, 2, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}), ""},
      {"tables of size 15, -16 and 40", tables.Build(), f0e,
       Entry("PLN", 0, {1, 2, 3, 4}) + Entry("PLN", 1, {5, 6, 7, 8})},
      {"STRN of size 0", strn_0.Build(), f0e, ""},
      {"STRN of size 1", strn_1.Build(), f0e, ""},
      {"STRN of size 11", strn_11.Build(), "FIL ROADS.BMP\n" + f0e, ""},
      {"HAND of size 10", hand_10.Build(), f0e + Hnd({5, -6}), ""},
      {"HAND without PRIM", hand_only.Build(), Hnd({9, 10}), Entry("NRM", 0, {1, 2, 3, 4})},
      {"HAND of size 0, data behind it", hand_then_more.Build(), f0e + Hnd({}), ""},
      {"file ending with its flavors", one(14, {1, 2}), f0e, ""},
      {"empty flavor area at the end", empty_prim.Build(0), "", ""},
  });
}

// The expected texts are written with plain newlines; ExpectStops turns them into CRLF. A line
// that was broken off by the stop has no newline at its end.
struct StopCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::string message;
  std::string flavor;  // flavor.def as far as it was written
  std::string vertex = "";
};

void ExpectStops(const std::vector<StopCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = ConvertBytes(c.bytes);
    // The stop is dereferenced below, so its absence has to end the helper here. This also leaves
    // out the remaining cases of the list.
    ASSERT_TRUE(r.stop.has_value());
    EXPECT_EQ(r.stop->kind(), toolkit::FatalStop::Kind::Conversion);
    EXPECT_EQ(r.stop->message(), c.message);
    ASSERT_TRUE(r.error_at.has_value());
    // The screen text expected below is 38 characters long: 23 up to the end of the file name and
    // 15 for the type with its blanks. Column 39 is thus the spot right behind it, where the error
    // is to be reported.
    EXPECT_EQ(r.error_at->column, 39);
    EXPECT_EQ(r.error_at->row, 6);
    EXPECT_EQ(r.flavor, Crlf(c.flavor));
    EXPECT_EQ(r.vertex, Crlf(c.vertex));
    EXPECT_EQ(r.screen, "Processing      obj.3do [GP 3DO File] ");
  }
}

// The first flavor is read whatever the limit says, as limits 0 and -5 show. After that the walk
// goes on while the next ID is not above the limit: with limit 28 the flavor at ID 28 is still
// read, with 27 it isn't.
TEST(UnshapeGP, LimitOfTheFlavorArea) {
  // The walk goes on with the long behind the flavor area as a tag, so only
  // a HAND tag right behind the last flavor read ends it well.
  GPFile one;
  one.Prim().Flavor(14).Ls({1, 1});
  one.Hand(4, {77});
  GPFile three;  // F0E at IDs 4, 16 and 28
  three.Prim();
  three.Flavor(14).Ls({1, 1});
  three.Flavor(14).Ls({2, 2});
  three.Flavor(14).Ls({3, 3});
  // The limits 28 and 27 below have a meaning only if the third flavor really has this ID.
  ASSERT_EQ(three.last_id(), 28);
  three.Hand(4, {77});
  const std::string first = Flav("F0E", 4, {1, 1});
  const std::string two = first + Flav("F0E", 16, {2, 2});
  ExpectCases({
      {"limit 0", one.Build(0), first + Hnd({77}), ""},
      {"limit -5", one.Build(-5), first + Hnd({77}), ""},
      {"limit 3", one.Build(3), first + Hnd({77}), ""},
      {"limit equal to the last ID", three.Build(28), two + Flav("F0E", 28, {3, 3}) + Hnd({77}),
       ""},
  });
  // Limit 27: the third flavor's code (at 24 + 28) is read as the next tag.
  ExpectStops({{"limit 27", three.Build(27), "File doesn't have a PRIM section in 56", two}});
}

TEST(UnshapeGP, FatalStops) {
  // The zeros behind the code are there so that the stop comes from the code itself and not from a
  // lack of data. The message names the position behind the code, 40 + 4 = 44.
  auto second_code = [](std::int64_t code) {  // the F0E at 28 to 39, the code long at 40
    GPFile g;
    g.Prim().Flavor(14).Ls({1, 2});
    g.Flavor(static_cast<std::int32_t>(code)).Ls({0, 0, 0, 0, 0});
    return g.Build();
  };
  // The code is at 28, the first long at 32 and K at 36, so the message says 40, the position
  // behind K. Four zeros follow, enough for the longest form of F05, so that only K can be the
  // reason for the stop.
  auto f05 = [](std::int64_t k) {
    GPFile g;
    g.Prim().Flavor(5).Ls({3, k, 0, 0, 0, 0});
    return g.Build();
  };
  GPFile prim_then_norm;
  prim_then_norm.Prim().Flavor(14).Ls({1, 2});
  prim_then_norm.Table("NORM", {1, 2, 3, 4});
  // At the end of the file the reader still looks for a tag and counts its four bytes, hence the
  // 116 in the message. A file may end behind its flavors, but not before PRIM or HAND was found.
  GPFile no_prim;  // NORM at 12, XYZS at 40, PLAN at 68, STRN at 96, the end at 112
  no_prim.Table("NORM", {1, 2, 3, 4}).Table("XYZS", {5, 6, 7, 8}).Table("PLAN", {9, 9, 9, 9});
  no_prim.Strn({"A"}, 1);
  // Sections are accepted in one order only. Once XYZS has been read, a NORM is no longer expected
  // and is reported as the missing PRIM, at 40 + 4 = 44.
  GPFile out_of_order;  // XYZS at 12, NORM at 40
  out_of_order.Table("XYZS", {5, 6, 7, 8}).Table("NORM", {1, 2, 3, 4}).Prim();
  const std::string f0e = Flav("F0E", 4, {1, 2});
  const std::string xyz = Entry("XYZ", 0, {5, 6, 7, 8});
  // The codes lie just outside the valid ones or resemble them. 117 is hexadecimal 75 but must not
  // become F75, and 65539 has 3 in its low 16 bits but must not become F03. With a wrong K the
  // line is already written up to K, without its end.
  ExpectStops({
      {"code 12", second_code(12), "Unexpected value: 12 at 44", f0e},
      {"code 117", second_code(117), "Unexpected value: 117 at 44", f0e},
      {"code 2083", second_code(2083), "Unexpected value: 2083 at 44", f0e},
      {"code 2", second_code(2), "Unexpected value: 2 at 44", f0e},
      {"code 0x10003", second_code(0x10003), "Unexpected value: 65539 at 44", f0e},
      {"code -1", second_code(-1), "Unexpected value: -1 at 44", f0e},
      {"F05 K = 2", f05(2), "Unexpected value = 2 in F05 at 40",
       "F05       4           3           2"},
      {"F05 K = 0", f05(0), "Unexpected value = 0 in F05 at 40",
       "F05       4           3           0"},
      {"PRIM followed by NORM", prim_then_norm.Build(), "File doesn't have a PRIM section in 44",
       f0e},
      {"no PRIM and no HAND", no_prim.Build(), "File doesn't have a PRIM section in 116",
       "FIL        A\n", Entry("NRM", 0, {1, 2, 3, 4}) + xyz + Entry("PLN", 0, {9, 9, 9, 9})},
      {"XYZS before NORM", out_of_order.Build(), "File doesn't have a PRIM section in 44", "", xyz},
  });
}

// These messages name the start of the flavor or section that is incomplete, unlike the unexpected
// values above, which are reported at the position behind them.
TEST(UnshapeGP, DamagedFilesStopWhereTheDataRunsOut) {
  auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
  };
  auto one = [](std::int32_t code, std::initializer_list<std::int64_t> longs) {
    GPFile g;
    g.Prim().Flavor(code).Ls(longs);
    return g.Build();
  };
  GPFile norm;
  // The size announces two entries and the file holds one. No NRM line is expected, so the size
  // has to be checked against the file before the first entry is written.
  norm.raw().Tag("NORM").L(0).L(32).Ls({1, 2, 3, 4});
  GPFile strn;
  strn.raw().Tag("STRN").L(0).L(12).Text("ROAD");
  GPFile unended;
  // The size of 2 fits the file, but no zero byte follows up to the end. The search for the end of
  // a name must therefore be bounded by the file as well.
  unended.raw().Tag("STRN").L(0).L(2).Text("ROAD");
  GPFile hand;
  hand.Prim().Flavor(14).Ls({1, 2});
  hand.Hand(12, {1, 2});
  GPFile long_limit;
  long_limit.Prim().Flavor(14).Ls({1, 2});
  // What is kept depends on which part is missing. F03 lacks a fixed long, so its line stops after
  // the ID; F0F has its fixed part complete, so 15 values are kept and the line breaks off before
  // the counted ones. The substr() length, 11 + 15 x 12 = 191, drops just the newline.
  ExpectStops({
      {"F03 missing a long", one(3, {1, 2, 3, 4}), "Unexpected end of file in F03 at 28",
       "F03       4"},
      {"F0F count beyond the file", one(15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 3}),
       "Unexpected end of file in F0F at 28",
       Longs("F0F       4", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 3})
           .substr(0, 11 + 15 * 12)},
      // 4 x 1073741824 wraps to 0 in 32 bits; it still asks for more than the file holds.
      {"F0F count of 2^30", one(15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1073741824}),
       "Unexpected end of file in F0F at 28",
       Longs("F0F       4", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1073741824})
           .substr(0, 11 + 15 * 12)},
      {"F05 missing its further longs", one(5, {1, 13, 1, 2}),
       "Unexpected end of file in F05 at 28", "F05       4           1          13"},
      {"code long cut", cut(one(3, {1, 2, 3, 4, 5}), 30),
       "Unexpected end of file in the PRIM section at 28", ""},
      {"limit announcing a missing flavor", long_limit.Build(40),
       "Unexpected end of file in the PRIM section at 40", Flav("F0E", 4, {1, 2})},
      {"limit 4 and nothing behind it", GPFile().Prim().Build(4),
       "Unexpected end of file in the PRIM section at 28", ""},
      {"PRIM head cut", cut(one(3, {1, 2, 3, 4, 5}), 27),
       "Unexpected end of file in the PRIM section at 12", ""},
      {"NORM entries missing", norm.Build(), "Unexpected end of file in the NORM section at 12",
       ""},
      {"STRN longer than the file", strn.Build(),
       "Unexpected end of file in the STRN section at 12", ""},
      {"name without its zero byte", unended.Build(),
       "Unexpected end of file in the STRN section at 12", ""},
      {"HAND longs missing", hand.Build(), "Unexpected end of file in the HAND section at 40",
       Flav("F0E", 4, {1, 2})},
  });
}

// samples/tower_gp.3do: a small tower made by the builder above.
std::vector<std::uint8_t> TowerSample() {
  GPFile g;
  g.Table("NORM", {0, 0, 65536, 0});
  g.Table("XYZS", {-500, 0, -500, 0, 500, 0, -500, 0, 0, 6000, 0, 0});
  g.Table("PLAN", {0, 65536, 0, 0});
  g.Strn({"STEEL.BMP", "SKY.BMP"});
  g.Prim();
  g.Flavor(4).Ls({3, 0, 1, 2});
  g.Flavor(5).Ls({4, 12, 1, 2, 3});
  g.Flavor(17).Ls({0, 0, 0, 2, 16, 1, 36, 2});
  g.Flavor(2076).Ls({1, 1, 4, 60});
  g.Hand(8, {4, 36});
  return g.Build();
}

}  // namespace

// GP's row of the tagged readers' table (unshape_tagged_test.cpp).
testing_support::TaggedVariant testing_support::GPVariant() {
  TaggedVariant v;
  v.magic = kMagic;
  v.tags = {"NORM", "XYZS", "PLAN", "STRN", "PRIM", "HAND"};
  v.head_bytes = 4;
  v.random_seed = 7031;
  v.random_codes = {0, 1, 2, 12, 34, 117, 2074, 2083};
  // The whole range is added, including codes such as 18 that belong to no flavor kind, so random
  // files reach both the readers of the kinds and the stop for unknown codes.
  for (std::int32_t code = 3; code <= 33; ++code)
    v.random_codes.push_back(code);
  for (std::int32_t code = 2075; code <= 2082; ++code)
    v.random_codes.push_back(code);
  v.aside_seed = 515;
  v.aside_codes = {0, 1, 4, 5, 12, 17, 30, 2076, 2083};
  // Builds 18000 table entries, 288000 bytes, and 6000 flavors. The table values can be random
  // because they are simply printed, while the flavors repeat fixed valid bodies so that the
  // conversion runs to its end.
  v.large = [](std::mt19937& rng) {
    GPFile big;
    for (const auto& [tag, entries] : {std::pair{"NORM", 9000}, {"XYZS", 7000}, {"PLAN", 2000}}) {
      // The size must match the entries times 4 longs written by the loop below; otherwise the
      // next tag would be looked for in the wrong place.
      big.raw().Tag(tag).L(0).L(std::int64_t{entries} * 16);
      for (int i = 0; i < entries * 4; ++i)
        big.raw().L(static_cast<std::int32_t>(rng()));
    }
    big.Strn({"STEEL.BMP", "SKY.BMP"});
    big.Prim();
    for (int i = 0; i < 2000; ++i) {
      big.Flavor(4).Ls({3, 0, 1, 2});
      big.Flavor(17).Ls({0, 0, 0, 2, 16, 1, 36, 2});
      big.Flavor(2076).Ls({1, 1, 4, 60});
    }
    big.Hand(8, {4, 36});
    return big.Build();
  };
  v.process = readers::WriteGPDefinitions;
  v.sample_name = "tower_gp.3do";
  v.sample = TowerSample();
  v.done_screen =
      "Processing tower_gp.3do [GP 3DO File] DONE\n"
      "------------------------------------------------------------------"
      "------------\n"
      "The information was stored in VERTEX.DEF and FLAVOR.DEF\n\n";
  // The IDs follow from the lengths: F04 takes 20 bytes, F05 24 and F11 36, which gives 4, 24, 48
  // and 84.
  v.flavor = Crlf(
      "FIL STEEL.BMP\n"
      "FIL  SKY.BMP\n" +
      Flav("F04", 4, {3, 0, 1, 2}) + Flav("F05", 24, {4, 12, 1, 2, 3}) +
      Flav("F11", 48, {0, 0, 0, 2, 16, 1, 36, 2}) + Flav("F76", 84, {1, 1, 4, 60}) + Hnd({4, 36}));
  v.vertex = Crlf(Entry("NRM", 0, {0, 0, 65536, 0}) + Entry("XYZ", 0, {-500, 0, -500, 0}) +
                  Entry("XYZ", 1, {500, 0, -500, 0}) + Entry("XYZ", 2, {0, 6000, 0, 0}) +
                  Entry("PLN", 0, {0, 65536, 0, 0}));
  v.type_line = "TYP 3\r\n";
  // The F05's selector made invalid.
  v.damaged_name = "bad.3do";
  v.damage = [](std::vector<std::uint8_t>& damaged) {
    // F05's code at 197 (ID 24 behind the record base at 173), K at 205.
    const std::size_t selector_at = 205;
    // Stops the test if the sample's layout has changed, before some other byte is overwritten.
    ASSERT_EQ(damaged[selector_at], 12);
    // Longs are stored low byte first and 12 fits in one byte, so changing this byte turns K from
    // 12 into 2, which selects nothing.
    damaged[selector_at] = 2;
  };
  // The flag stands behind the file name here, so this also checks that it is accepted there.
  v.partial_args = {"bad.3do", "--partial"};
  v.partial_screen =
      "Processing      bad.3do [GP 3DO File] ERROR\n"
      "Unexpected value = 2 in F05 at 209\n";
  // The unfinished F05 line.
  v.kept_tail = Crlf(Flav("F04", 4, {3, 0, 1, 2})) + "F05      24           4           2";
  return v;
}
