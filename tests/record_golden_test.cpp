// Goldens of every record kind of the three variants, written out by hand:
// the bytes of each record in the notation of support/hand_layout.hpp and
// its exact line of text. Each variant is one small object whose records
// name each other; it is checked in both directions: its bytes through
// unshape must give exactly its lines, and its lines through reshape must
// give exactly its bytes, laid out anew (so every reference must come out
// as the new offset of the record it names). Nothing here is taken from the
// record tables the programs use.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "formats/gp_records.hpp"
#include "formats/n1_records.hpp"
#include "formats/n2_records.hpp"
#include "support/fixture.hpp"
#include "support/hand_layout.hpp"
#include "support/reshape_run.hpp"
#include "support/trackfit_run.hpp"
#include "support/unshape_convert.hpp"

namespace {

using testing_support::AssembleByHand;
using testing_support::HandFile;
using testing_support::HandPiece;
using testing_support::Hex;

// Which definition file a record's line belongs to.
enum class Text { None, Flavor, Vertex };
// Which of the two files a record belongs to: the object read by unshape,
// the one reshape builds, or both.
enum class In { Both, Read, Rebuilt };

struct Row {
  const char* label;  // what @label in other rows names
  Text text;
  const char* bytes;
  const char* line;
  In in = In::Both;
  // N1: the record as trackfit writes it with the shrink factor 2 and the
  // elevation factor 3 (null: as it is).
  const char* scaled = nullptr;
};

// clang-format off

// N1. The object read has an unused gap after the leading zero long and its
// vertex records out of order (one of them behind the flavors); reshape lays
// them out as vertex.def lists them (V01, F00, V02) right after the zero
// long, so every record moves and every reference changes. The root (the
// header's second long) is the last flavor.
constexpr Row kN1[] = {
    {"header", Text::None, "@end @F17", ""},
    {"NUM", Text::Flavor, "1 0 1", "NUM   1  0  1"},
    {"FIL1", Text::Flavor, "n:TRACK", "FIL    TRACK"},
    {"FIL2", Text::Flavor, "n:SKY.BMP", "FIL  SKY.BMP"},
    {"zero", Text::None, "^ 0", ""},
    {"gap", Text::None, "7 -7", "", In::Read},
    {"V01a", Text::Vertex, "0 100 -200 30 0", "V01    492         100        -200          30", In::Both, "0 200 -400 90 0"},
    {"V01b", Text::Vertex, "0 -7 7 5 0", "V01     36          -7           7           5", In::Both, "0 -14 14 15 0"},
    {"F00", Text::Vertex, "0", "F00     12"},
    {"V02", Text::Vertex, "0 10 -20 30 i:-1 i:300", "V02     16          10         -20          30          -1         300", In::Both, "0 20 -40 90 i:-1 i:300"},
    {"F01", Text::Flavor, "0x80000001 5 1 @V01a @V01b", "F01     56           5           1         492          36"},
    {"F02", Text::Flavor, "0x80000002 6 7 0 @V02", "F02     76           6           7           0          16"},
    {"F03", Text::Flavor, "0x80000003 1 -2 3", "F03     96           1          -2           3"},
    {"F04", Text::Flavor, "0x80000004 8 9 @F01", "F04    112           8           9          56"},
    {"F05", Text::Flavor, "0x80000005 1 2 3 4 5 @V01b", "F05    128           1           2           3           4           5          36"},
    {"F06", Text::Flavor, "0x80000006 1 2 3 4 5 @F05 @F00", "F06    156           1           2           3           4           5         128          12"},
    {"F07", Text::Flavor, "0x80000007 -1 -2 -3 -4 -5 @F06 0 @V02", "F07    188          -1          -2          -3          -4          -5         156           0          16"},
    {"F08", Text::Flavor, "0x80000008 11 12 13 14 1000 @F07 @F04 @F08", "F08    224          11          12          13          14        1000         188         112         224", In::Both, "0x80000008 11 12 13 14 2000 @F07 @F04 @F08"},
    {"F09", Text::Flavor, "0x80000009 1 2 3 4 5 6 @F08 -1 @F03", "F09    260           1           2           3           4           5           6         224          -1          96"},
    {"F10", Text::Flavor, "0x8000000A 1 2 3 4 5 @F09 @V01a", "F10    300           1           2           3           4           5         260         492"},
    {"F11", Text::Flavor, "0x8000000B 3 @F00 @F10 @F02", "F11    332           3          12         300          76"},
    {"F12", Text::Flavor, "0x8000000C 10 20 30 -7", "F12    352          10          20          30          -7", In::Both, "0x8000000C 20 40 60 -14"},
    {"F13", Text::Flavor, "0x8000000D @F12 77 @F11 -78 @F13", "F13    372         352          77         332         -78         372"},
    {"F14", Text::Flavor, "0x8000000E 2 1 2 3 4", "F14    396           2           1           2           3           4"},
    {"F15", Text::Flavor, "0x8000000F 2 4 6 8 10 12 14", "F15    420           2           4           6           8          10          12          14", In::Both, "0x8000000F 4 8 6 8 10 12 14"},
    {"F16", Text::Flavor, "0x80000010 @F11 2 @F15 0", "F16    452         332           2         420           0"},
    {"F17", Text::Flavor, "0x80000011 1 2 3 4", "F17    472           1           2           3           4", In::Both, "0x80000011 2 4 6 8"},
    {"end", Text::None, "", ""},
};
// The order of the records in the object that unshape reads.
constexpr const char* kN1FileOrder[] = {
    "header", "NUM", "FIL1", "FIL2", "zero", "gap", "F00", "V02", "V01b",
    "F01", "F02", "F03", "F04", "F05", "F06", "F07", "F08", "F09", "F10",
    "F11", "F12", "F13", "F14", "F15", "F16", "F17", "V01a", "end"};

// N2. F02 with a = 0, 1, 3 and 4, F05 in each mode, the kinds without a body
// (a 5-byte head and an ID of their own). The object read has two blanks too
// many behind the STRN end byte; the one rebuilt has a flavor more in front
// (the "spacer" line, ID 9000), so that every flavor moves by its 13 bytes.
constexpr Row kN2[] = {
    {"header", Text::None, "h:334F4433 0 @@eof-12", ""},
    {"PREP", Text::None, "h:50455250 0 32", ""},
    {"VTX1", Text::Vertex, "1 -2 3 4", "VTX     1          -2           3           4"},
    {"VTX2", Text::Vertex, "99999 0 2147483647 -2147483648", "VTX 99999           0  2147483647 -2147483648"},
    {"STRN", Text::None, "h:4E525453 0 11", ""},
    {"FIL1", Text::Flavor, "t:A.BMP b:0", "FIL    A.BMP"},
    {"FIL2", Text::Flavor, "t:SKY b:0", "FIL      SKY"},
    {"STRNend", Text::None, "b:0xFF h:20", ""},
    {"blanks", Text::None, "h:2020", "", In::Read},
    {"PRIM", Text::None, "h:4D495250 0 @end ^ @F21", ""},
    {"spacer", Text::Flavor, "14 b:0 31 32", "F14   9000          31          32", In::Rebuilt},
    {"F01", Text::Flavor, "1 b:0", "F01      4"},
    {"F02a0", Text::Flavor, "2 b:0 0 5 2 10 11", "F02      9           0           5           2          10          11"},
    {"F02a1", Text::Flavor, "2 b:0 1 5 2 10 11 i:1 i:-2 i:3 i:-4", "F02     34           1           5           2          10          11           1          -2           3          -4"},
    {"F02a3", Text::Flavor, "2 b:0 3 5 2 10 11 i:1 i:2 i:3 i:4 20 21", "F02     67           3           5           2          10          11           1           2           3           4          20          21"},
    {"F02a4", Text::Flavor, "2 b:0 4 5 1 10 i:7 i:8", "F02    108           4           5           1          10           7           8"},
    {"F03", Text::Flavor, "3 b:0 1 2 3", "F03    133           1           2           3"},
    {"F04", Text::Flavor, "4 b:0 2 @F03 @F01", "F04    150           2         133           4"},
    {"F05m0", Text::Flavor, "5 b:0 @F04 i:0 i:2 i:5 i:-6 i:7", "F05    167         150           0           2           5          -6           7"},
    {"F05m1", Text::Flavor, "5 b:0 0 i:1 i:9 123", "F05    186           0           1           9         123"},
    {"F05m4", Text::Flavor, "5 b:0 -1 i:4 i:0 -123", "F05    203          -1           4           0        -123"},
    {"F05m5", Text::Flavor, "5 b:0 @F05m0 i:5 i:0 1 2", "F05    220         167           5           0           1           2"},
    {"F06", Text::Flavor, "6 b:0 1 2 3 4 5 @F02a4", "F06    241           1           2           3           4           5         108"},
    {"F07", Text::Flavor, "7 b:0 1 2 3 4 5 @F06 @F05m5", "F07    270           1           2           3           4           5         241         220"},
    {"F08", Text::Flavor, "8 b:0 1 2 3 4 5 @F07 @F06 0 @F08", "F08    303           1           2           3           4           5         270         241           0         303"},
    {"F09", Text::Flavor, "9 b:0 1 2 3 4 5 @F08 @F03 -1", "F09    344           1           2           3           4           5         303         133          -1"},
    {"F10", Text::Flavor, "10 b:0 -1 -2 -3 -4 -5 @F09 @F10 @F01", "F10    381          -1          -2          -3          -4          -5         344         381           4"},
    {"F11", Text::Flavor, "11 b:0 1 2 3 4 5 @F10 @F04", "F11    418           1           2           3           4           5         381         150"},
    {"F12", Text::Flavor, "12 b:0 @F11 2 @F09 0", "F12    451         418           2         344           0"},
    {"F13", Text::Flavor, "13 b:0 1 2 3 4 5 6 7 @F12", "F13    472           1           2           3           4           5           6           7         451"},
    {"F14", Text::Flavor, "14 b:0 8 9", "F14    509           8           9"},
    {"F15", Text::Flavor, "15 b:0 1 2 3 4", "F15    522           1           2           3           4"},
    {"F16", Text::Flavor, "16 b:0 3 7 8 9", "F16    543           3           7           8           9"},
    {"F17", Text::Flavor, "17 b:0 1 2 3 2 40 @F16 41 @F13", "F17    564           1           2           3           2          40         543          41         472"},
    {"F18", Text::Flavor, "18 b:0", "F18    601"},
    {"F19", Text::Flavor, "19 b:0", "F19    606"},
    {"F20", Text::Flavor, "20 b:0", "F20    611"},
    {"F21", Text::Flavor, "21 b:0 1 2 3 4 5", "F21    616           1           2           3           4           5"},
    {"end", Text::None, "", ""},
    {"padread", Text::None, "h:20", "", In::Read},
    {"pad", Text::None, "h:2020", "", In::Rebuilt},
    {"eof", Text::None, "", ""},
};

// GP, read only: every table section, every flavor kind, F05 with each
// selector, counts of 0 and less, the HAND list.
constexpr Row kGP[] = {
    {"header", Text::None, "h:344F4433 1 2", ""},
    {"NORM", Text::None, "h:4D524F4E 0 32", ""},
    {"NRM0", Text::Vertex, "1 2 3 4", "NRM     0           1           2           3           4"},
    {"NRM1", Text::Vertex, "-1 -2 -3 -4", "NRM     1          -1          -2          -3          -4"},
    {"XYZS", Text::None, "h:535A5958 9 16", ""},
    {"XYZ0", Text::Vertex, "100 -200 300 0", "XYZ     0         100        -200         300           0"},
    {"PLAN", Text::None, "h:4E414C50 0 16", ""},
    {"PLN0", Text::Vertex, "5 6 7 8", "PLN     0           5           6           7           8"},
    {"STRN", Text::None, "h:4E525453 0 14", ""},
    {"FIL1", Text::Flavor, "t:ROAD b:0", "FIL     ROAD"},
    {"FIL2", Text::Flavor, "t:SKY.BMP b:0", "FIL  SKY.BMP"},
    {"STRNend", Text::None, "b:0 h:202020", ""},
    {"PRIM", Text::None, "h:4D495250 0 0 ^ @F82", ""},
    {"F03", Text::Flavor, "3 1 2 3 4 5", "F03       4           1           2           3           4           5"},
    {"F04", Text::Flavor, "4 2 7 8", "F04      28           2           7           8"},
    {"F05k1", Text::Flavor, "5 9 1 100", "F05      44           9           1         100"},
    {"F05k4", Text::Flavor, "5 9 4 101", "F05      60           9           4         101"},
    {"F05k32", Text::Flavor, "5 9 32 102", "F05      76           9          32         102"},
    {"F05k5", Text::Flavor, "5 9 5 1 2", "F05      92           9           5           1           2"},
    {"F05k8", Text::Flavor, "5 9 8 3 4", "F05     112           9           8           3           4"},
    {"F05k12", Text::Flavor, "5 9 12 1 2 3", "F05     132           9          12           1           2           3"},
    {"F05k13", Text::Flavor, "5 9 13 1 2 3 4", "F05     156           9          13           1           2           3           4"},
    {"F05k17", Text::Flavor, "5 9 17 5 6 7 8", "F05     184           9          17           5           6           7           8"},
    {"F06", Text::Flavor, "6 7 12", "F06     212           7          12"},
    {"F07", Text::Flavor, "7 1 2 3", "F07     224           1           2           3"},
    {"F08", Text::Flavor, "8 1 2 3 4 5", "F08     240           1           2           3           4           5"},
    {"F09", Text::Flavor, "9 1 2 3 4", "F09     264           1           2           3           4"},
    {"F0A", Text::Flavor, "10 -1 -2 -3 -4", "F0A     284          -1          -2          -3          -4"},
    {"F0B", Text::Flavor, "11 1 2 3", "F0B     304           1           2           3"},
    {"F0D", Text::Flavor, "13 1 2 3 4 5 6 7 8", "F0D     320           1           2           3           4           5           6           7           8"},
    {"F0E", Text::Flavor, "14 1 2", "F0E     356           1           2"},
    {"F0F", Text::Flavor, "15 1 2 3 4 5 6 7 8 9 10 11 12 13 14 1 21 22 23 24", "F0F     368           1           2           3           4           5           6           7           8           9          10          11          12          13          14           1          21          22          23          24"},
    {"F10", Text::Flavor, "16 2 5 6", "F10     448           2           5           6"},
    {"F11", Text::Flavor, "17 1 2 3 2 31 32 33 34", "F11     464           1           2           3           2          31          32          33          34"},
    {"F13", Text::Flavor, "19 1 2 3 4 5 6 7 8", "F13     500           1           2           3           4           5           6           7           8"},
    {"F14", Text::Flavor, "20 1 2", "F14     536           1           2"},
    {"F16", Text::Flavor, "22 1 2 3 4 5 6 7 8", "F16     548           1           2           3           4           5           6           7           8"},
    {"F17", Text::Flavor, "23 0", "F17     584           0"},
    {"F17n", Text::Flavor, "23 -1", "F17     592          -1"},
    {"F17b", Text::Flavor, "23 1 5", "F17     600           1           5"},
    {"F19", Text::Flavor, "25 1 2 3 4 5 6 7 8 9", "F19     612           1           2           3           4           5           6           7           8           9"},
    {"F1D", Text::Flavor, "29 7 2 1 2 3 4", "F1D     652           7           2           1           2           3           4"},
    {"F1E", Text::Flavor, "30 7 1 1 2 3", "F1E     680           7           1           1           2           3"},
    {"F1F", Text::Flavor, "31 7 8 1 1 2 3", "F1F     704           7           8           1           1           2           3"},
    {"F20", Text::Flavor, "32 7 8 1 1 2 3 4", "F20     732           7           8           1           1           2           3           4"},
    {"F21", Text::Flavor, "33 7 8 2 1 2 3 4 5 6 7 8", "F21     764           7           8           2           1           2           3           4           5           6           7           8"},
    {"F75", Text::Flavor, "2075 7 2 1 2", "F75     812           7           2           1           2"},
    {"F76", Text::Flavor, "2076 7 1 1 2", "F76     832           7           1           1           2"},
    {"F77", Text::Flavor, "2077 7 2 1 2 3 4", "F77     852           7           2           1           2           3           4"},
    {"F78", Text::Flavor, "2078 7 1 1 2 3", "F78     880           7           1           1           2           3"},
    {"F79", Text::Flavor, "2079 7 8 1 1 2 3", "F79     904           7           8           1           1           2           3"},
    {"F80", Text::Flavor, "2080 7 8 1 1 2 3 4", "F80     932           7           8           1           1           2           3           4"},
    {"F81", Text::Flavor, "2081 7 8 1 -1 -2 -3 -4", "F81     964           7           8           1          -1          -2          -3          -4"},
    {"F82", Text::Flavor, "2082 7 8 2 1 2 3 4 5 6 7 8 9 10", "F82     996           7           8           2           1           2           3           4           5           6           7           8           9          10"},
    {"HAND", Text::None, "h:444E4148 0 12", ""},
    {"HND", Text::Flavor, "5 -6 7", "HND                   5          -6           7"},
};

// clang-format on

struct Golden {
  const char* name;
  int type;  // of the TYP line
  std::span<const Row> rows;
  std::span<const char* const> file_order;  // empty: the order of the rows
};

const Golden kGoldens[] = {
    {"N1", 1, kN1, kN1FileOrder},
    {"N2", 2, kN2, {}},
    {"GP", 3, kGP, {}},
};

const Row& RowNamed(const Golden& g, std::string_view label) {
  for (const auto& row : g.rows) {
    if (row.label == label) return row;
  }
  throw std::invalid_argument("no row " + std::string(label));
}

// The rows of one of the two objects, in its order.
std::vector<const Row*> RowsOf(const Golden& g, In in) {
  std::vector<const Row*> rows;
  if (in == In::Read && !g.file_order.empty()) {
    for (const char* label : g.file_order)
      rows.push_back(&RowNamed(g, label));
    return rows;
  }
  for (const auto& row : g.rows) {
    if (row.in == In::Both || row.in == in) rows.push_back(&row);
  }
  return rows;
}

HandFile Assemble(const std::vector<const Row*>& rows, bool scaled = false) {
  std::vector<HandPiece> pieces;
  for (const Row* row : rows)
    pieces.push_back({row->label, scaled && row->scaled ? row->scaled : row->bytes});
  return AssembleByHand(pieces);
}

// The lines of one definition file, each with its row.
std::vector<const Row*> LinesOf(const std::vector<const Row*>& rows, Text text) {
  std::vector<const Row*> lines;
  for (const Row* row : rows) {
    if (row->text == text) lines.push_back(row);
  }
  return lines;
}

std::string Join(const std::vector<const Row*>& lines) {
  std::string text;
  for (const Row* row : lines)
    text += std::string(row->line) + "\n";
  return text;
}

// Every line of `actual` (CR LF ends) against the rows' lines; names the
// first row that differs.
void ExpectLines(const std::string& what, const std::string& actual,
                 const std::vector<const Row*>& lines) {
  std::size_t at = 0;
  for (const Row* row : lines) {
    const auto end = actual.find("\r\n", at);
    const std::string got = at >= actual.size()        ? "(none)"
                            : end == std::string::npos ? actual.substr(at)
                                                       : actual.substr(at, end - at);
    if (got != row->line) {
      ADD_FAILURE() << what << ": first line that differs is " << row->label << "\n  expected: \""
                    << row->line << "\"\n  actual:   \"" << got << "\"\nwhole text:\n"
                    << actual;
      return;
    }
    at = end == std::string::npos ? actual.size() : end + 2;
  }
  EXPECT_EQ(actual.substr(std::min(at, actual.size())), "") << what << ": lines after the last one";
}

// The bytes against the assembled ones; names the first piece that differs.
void ExpectBytes(const std::string& what, const std::vector<std::uint8_t>& actual,
                 const HandFile& expected, const std::vector<const Row*>& rows) {
  if (actual == expected.bytes) return;
  std::size_t at = 0;
  while (at < actual.size() && at < expected.bytes.size() && actual[at] == expected.bytes[at])
    ++at;
  const Row* row = rows[expected.PieceAt(at)];
  ADD_FAILURE() << what << ": first byte that differs is " << at << ", in " << row->label
                << "\nactual:\n"
                << Hex(actual) << "\nexpected:\n"
                << Hex(expected.bytes);
}

TEST(RecordGolden, BytesToText) {
  for (const auto& g : kGoldens) {
    SCOPED_TRACE(g.name);
    const auto read = RowsOf(g, In::Read);
    const auto file = Assemble(read);
    const auto r = testing_support::ConvertBytes(file.bytes);
    ASSERT_FALSE(r.stop) << g.name << ": " << r.stop->message() << "\n" << Hex(file.bytes);
    EXPECT_EQ(r.type, g.type);
    EXPECT_EQ(r.screen.find("Warning"), std::string::npos) << r.screen;
    // The lines of both files stand in the order of the rows.
    const auto lines = RowsOf(g, In::Both);
    ExpectLines(std::string(g.name) + " flavor.def", r.flavor, LinesOf(lines, Text::Flavor));
    ExpectLines(std::string(g.name) + " vertex.def", r.vertex, LinesOf(lines, Text::Vertex));
  }
}

TEST(RecordGolden, TextToBytes) {
  for (const auto& g : kGoldens) {
    if (g.type == 3) continue;  // GP objects are never written
    SCOPED_TRACE(g.name);
    const auto rows = RowsOf(g, In::Rebuilt);
    const auto r = testing_support::ReshapeText(
        testing_support::FlavorDef(Join(LinesOf(rows, Text::Flavor))),
        testing_support::VertexDef(g.type, Join(LinesOf(rows, Text::Vertex))));
    ASSERT_FALSE(r.stop) << g.name << ": " << r.stop->message() << " at " << r.stop->where().Text();
    EXPECT_EQ(r.screen.find("Warning"), std::string::npos) << r.screen;
    ExpectBytes(std::string(g.name) + " rebuilt", r.bytes, Assemble(rows), rows);
  }
}

// trackfit with the shrink factor 2 and the elevation factor 3: x and y of
// the vertices and the sizes of F08, F12, F15 and F17 doubled, heights
// tripled, everything else as reshape lays it out. The root is an F17, so
// no list is lengthened.
TEST(RecordGolden, TrackfitScaling) {
  const Golden& g = kGoldens[0];
  const auto read = Assemble(RowsOf(g, In::Read));
  const auto r = testing_support::Rescale(read.bytes, 2.0f, 3.0f);
  ASSERT_FALSE(r.stop) << r.stop->message();
  const auto rows = RowsOf(g, In::Rebuilt);
  ExpectBytes("N1 rescaled", r.object, Assemble(rows, true), rows);
  EXPECT_EQ(r.kept,
            "Kept without rescaling: F03 x 1, F05 x 1, F06 x 1, F07 x 1, F09 x 1, F10 x 1, "
            "F13 x 1, F14 x 1");
}

// The readers and writers take the last field of a kind's fixed part as
// the count of its tail, whatever role the table gives it; the role is what
// tells every other user of the tables (the object generators of the fuzz
// seeds and the benchmarks) which field sizes the record. So the two must
// agree: a kind with a tail ends its fixed part with its only count, and a
// count stands nowhere else (N2 F02, whose routine reads its count third
// and last, included).
TEST(RecordGolden, CountIsTheLastFixedField) {
  for (const auto* variant :
       {&formats::n1::kVariant, &formats::n2::kVariant, &formats::gp::kVariant}) {
    for (const auto& kind : variant->kinds) {
      SCOPED_TRACE(std::string(kind.keyword) + " of code " + std::to_string(kind.code));
      for (std::size_t i = 0; i + 1 < kind.fixed.size(); ++i)
        EXPECT_TRUE(kind.fixed[i].role != formats::Field::Count) << "a count before the last field";
      if (kind.HasTail()) {
        ASSERT_GT(kind.fixed.size(), 0u);
        EXPECT_TRUE(kind.fixed[kind.fixed.size() - 1u].role == formats::Field::Count)
            << "the last fixed field, which sizes the tail, is not a count";
      }
      for (std::size_t i = 0; i < kind.tail.group.size(); ++i)
        EXPECT_TRUE(kind.tail.group[i].role != formats::Field::Count) << "a count in the tail";
    }
  }
}

}  // namespace
