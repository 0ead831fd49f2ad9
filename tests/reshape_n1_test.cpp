// reshape's N1 writer: the worked layouts byte for byte, the placement of
// records and the translation of references, every fatal stop with its
// screen position, and the options trackfit builds with.
#include <gtest/gtest.h>

#include "definitions/def_framing.hpp"
#include "formats/n1_records.hpp"
#include "ids/id_table.hpp"
#include "support/fixture.hpp"
#include "support/reshape_run.hpp"
#include "support/vt_screen.hpp"
#include "trackfit/step_lines.hpp"
#include "writers/id_fields.hpp"
#include "writers/n1_writer.hpp"

namespace {

using testing_support::Bytes;
using testing_support::Crlf;
using testing_support::FlavorDef;
using testing_support::Hex;
using testing_support::ReshapeText;
using testing_support::VertexDef;

constexpr std::int64_t Code(int n) {
  return 0x80000000LL + n;
}

std::vector<std::uint8_t> Built(const std::string& flavor, const std::string& vertex) {
  const auto result = ReshapeText(flavor, vertex);
  EXPECT_FALSE(result.stop) << result.stop->message() << " / " << result.stop->where().Text();
  return result.bytes;
}

TEST(ReshapeN1, HeaderOfThreeNames) {
  const auto bytes = Built(FlavorDef("NUM   1  0  2\nFIL        a\nFIL       bb\nFIL      ccc\n"),
                           VertexDef(1, ""));
  const auto expected = Bytes().Ls({0, 0, 1, 0, 2}).Name8("a").Name8("bb").Name8("ccc");
  EXPECT_EQ(bytes, expected.bytes()) << Hex(bytes);
  EXPECT_EQ(bytes.size(), 44u);
}

// V01, F00, V02 in this order: the zero long at 0, then 4, 24, 28.
TEST(ReshapeN1, VertexRecordsAndTheLeadingZeroLong) {
  const auto bytes = Built(FlavorDef("NUM   0  0  0\nF11    100           3          10          20"
                                     "          30\n"),
                           VertexDef(1,
                                     "V01     10           1           2           3\n"
                                     "F00     20\n"
                                     "V02     30           4           5           6          -1"
                                     "         300\n"));
  Bytes expected;
  expected.Ls({68, 48, 0, 0, 0});
  expected.L(0);                           // leading zero long
  expected.Ls({0, 1, 2, 3, 0});            // V01 at 4
  expected.L(0);                           // F00 at 24
  expected.Ls({0, 4, 5, 6}).I(-1).I(300);  // V02 at 28
  expected.Ls({Code(11), 3, 4, 24, 28});   // F11 at 48
  EXPECT_EQ(bytes, expected.bytes()) << Hex(bytes);
}

// An F00 before the first V01 or V02 comes after the leading zero long too:
// at offset 0 every reference to it would be written as 0, which names
// nothing, and the record would be lost on the next round trip.
TEST(ReshapeN1, EmptyRecordBeforeTheFirstVertex) {
  const auto bytes =
      Built(FlavorDef("NUM 0 0 0\nF11 77 2 5 6\n"), VertexDef(1, "F00 5\nV02 6 1 2 3 4 5\n"));
  Bytes expected;
  expected.Ls({44, 28, 0, 0, 0});
  expected.L(0);                        // the zero long at 0
  expected.L(0);                        // F00 at 4
  expected.Ls({0, 1, 2, 3}).I(4).I(5);  // V02 at 8
  expected.Ls({Code(11), 2, 4, 8});     // F11 at 28
  EXPECT_EQ(bytes, expected.bytes()) << Hex(bytes);
}

TEST(ReshapeN1, FiveVerticesAndOneFlavorMake140Bytes) {
  std::string vertex;
  for (int i = 1; i <= 5; ++i) {
    vertex += "V01 " + std::to_string(i * 100) + " 1 2 3\n";
  }
  const auto bytes = Built(FlavorDef("NUM 0 0 0\nF03 9 7 8 9\n"), VertexDef(1, vertex));
  ASSERT_EQ(bytes.size(), 140u);
  EXPECT_EQ(Bytes().Ls({120, 104}).bytes(),
            std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8));
  EXPECT_EQ(Bytes().Ls({Code(3), 7, 8, 9}).bytes(),
            std::vector<std::uint8_t>(bytes.begin() + 124, bytes.end()));
}

// The counted kinds: the number of fields after the count, in 32 bits. The
// vertex 5 lies at offset 4.
TEST(ReshapeN1, CountedFlavors) {
  struct Case {
    const char* line;
    std::vector<std::int64_t> after_code;
  } cases[] = {
      {"F01 8 9 2 5 5 5", {9, 2, 4, 4, 4}},  // count 2: three refs, 24 bytes in all
      {"F01 8 9 -1", {9, -1}},               // count -1: no refs
      {"F02 8 1 2 0 5", {1, 2, 0, 4}},
      {"F11 8 0", {0}},  // the code and the count only
      {"F11 8 -7", {-7}},
      {"F14 8 2 1 2 3 4", {2, 1, 2, 3, 4}},  // 2 x count values
      {"F16 8 0 0", {0, 0}},                 // the ref and the count
      {"F16 8 -1 2 5 0", {-1, 2, 4, 0}},
      {"F09 8 1 2 3 4 5 6 5 0 -1", {1, 2, 3, 4, 5, 6, 4, 0, -1}},
      {"F12 8 -2147483648 4294967295 +7 0", {-2147483648LL, -1, 7, 0}},
  };
  for (const auto& c : cases) {
    const auto bytes =
        Built(FlavorDef(std::string("NUM 0 0 0\n") + c.line + "\n"), VertexDef(1, "V01 5 0 0 0\n"));
    Bytes expected;
    expected.Ls({24 + 4 + 4 * static_cast<std::int64_t>(c.after_code.size()), 24, 0, 0, 0});
    expected.Ls({0, 0, 0, 0, 0, 0});
    expected.L(Code(std::stoi(std::string(c.line).substr(1, 2))));
    for (auto v : c.after_code)
      expected.L(v);
    EXPECT_EQ(bytes, expected.bytes()) << c.line << "\n" << Hex(bytes);
  }
}

TEST(ReshapeN1, Flav13Chains) {
  // Closed by the next flavor: the F05 is written as part of the F13 step.
  auto bytes = Built(FlavorDef("NUM 0 0 0\nF13 50 10 7 50 F05 60 1 2 3 4 5 50\nF04 70 0 0 60\n"),
                     VertexDef(1, "V01 10 1 2 3\n"));
  Bytes expected;
  expected.Ls({24 + 16 + 28 + 16, 68, 0, 0, 0}).Ls({0, 0, 1, 2, 3, 0});
  expected.Ls({Code(13), 4, 7, 24});          // F13 at 24: 16 bytes
  expected.Ls({Code(5), 1, 2, 3, 4, 5, 24});  // F05 at 40
  expected.Ls({Code(4), 0, 0, 40});           // F04 at 68
  EXPECT_EQ(bytes, expected.bytes()) << Hex(bytes);

  // Closed by a comment line; then a chain of one reference closed by F13.
  bytes = Built(FlavorDef("NUM 0 0 0\nF13 5 5 REM the end\nF13 6 5\nF13 7 6 1 7\nREM\n"),
                VertexDef(1, ""));
  expected = Bytes();
  expected.Ls({32, 16, 0, 0, 0});
  expected.Ls({Code(13), 0}).Ls({Code(13), 0}).Ls({Code(13), 8, 1, 16});
  EXPECT_EQ(bytes, expected.bytes()) << Hex(bytes);
}

// 0 and -1 name nothing, even when a record has the ID 0; an ID registered
// twice gives the newer offset to the references after it.
TEST(ReshapeN1, ReservedReferencesAndRegisteringTwice) {
  const auto bytes = Built(FlavorDef("NUM 0 0 0\nF04 8 0 0 0\nF04 9 0 0 -1\nF04 9 0 0 4294967295\n"
                                     "F04 30 0 0 9\nF04 8 0 0 8\n"),
                           VertexDef(1, "V01 0 1 2 3\n"));
  Bytes expected;
  expected.Ls({104, 88, 0, 0, 0}).Ls({0, 0, 1, 2, 3, 0});
  expected.Ls({Code(4), 0, 0, 0});   // at 24
  expected.Ls({Code(4), 0, 0, -1});  // 9 at 40
  expected.Ls({Code(4), 0, 0, -1});  // 9 again, at 56
  expected.Ls({Code(4), 0, 0, 56});  // the second 9
  expected.Ls({Code(4), 0, 0, 88});  // a record that refers to itself
  EXPECT_EQ(bytes, expected.bytes()) << Hex(bytes);
}

// Words are words: comments anywhere between records, LF or CR LF, a record
// spread over lines, a Ctrl-Z that ends the text, no final line break.
TEST(ReshapeN1, TextLayoutDoesNotMatter) {
  const auto plain = Built(FlavorDef("NUM 1 0 0\nFIL a.bmp\nF03 4 1 2 3\nF11 5 1 4\n"),
                           VertexDef(1, "V01 9 1 2 3\n"));
  const std::string flavor =
      "REM a\nNUM 1\n 0\t0\r\nREM b\r\nFIL a.bmp\nREM\nF03\n4\n1 2\n3\nREM c\nF11 5 1 4";
  const std::string vertex =
      "TYP 1\nREM x\nV01 9\n1 2 3\nREM y\n\x1a"
      "V01 8 1 2 3\n";
  EXPECT_EQ(Built(flavor, vertex), plain);
}

using testing_support::StopCase;

TEST(ReshapeN1, FatalStops) {
  const std::string v = "V01 4 1 2 3\n";
  const StopCase cases[] = {
      {"FIL before NUM", "FIL a\nNUM 1 0 0\n", v, "Number of needed files not specified", 0, 0,
       "flavor.def, line 5: \"FIL\""},
      {"unknown keyword in the header", "NUM 1 0 0\nFOO a\n", v, "Unknown keyword in FLAVOR.TXT", 0,
       0, "flavor.def, line 6, byte 254: \"FOO\""},
      {"the file ends before the NUM line", "REM nothing\n", v,
       "Number of needed files not specified", 0, 0, "flavor.def, line 5"},
      {"the file ends before the last FIL line", "NUM 2 0 0\nFIL a\n", v,
       "Unexpected end of FLAVOR.TXT before the last FIL line", 0, 0, "flavor.def, line 6"},
      {"a FIL line without a name", "NUM 1 0 0\nFIL", v, "Missing file name in FLAVOR.TXT", 0, 0,
       "flavor.def, line 6, byte 254"},
      {"a count that is no number", "NUM 1 x 0\n", v, "Invalid number in FLAVOR.TXT", 0, 0,
       "flavor.def, line 5, byte 247: \"x\""},
      {"unknown keyword in vertex.def", "NUM 0 0 0\n", "V01 4 1 2 3\nV03 8 1 2 3\n",
       "Unknown keyword in VERTEX.TXT", 24, 8, "vertex.def, line 7, byte 263: \"V03\""},
      {"keyword touching its ID", "NUM 0 0 0\n", "V014 1 2 3\n", "Unknown keyword in VERTEX.TXT",
       24, 8, "vertex.def, line 6, byte 251: \"V014\""},
      {"a coordinate with a fraction", "NUM 0 0 0\n", "V01 4 1 2.5 3\n",
       "Invalid number in VERTEX.TXT", 24, 8, "vertex.def, line 6, byte 258: \"2.5\""},
      {"a vertex cut short by the end", "NUM 0 0 0\n", "V02 4 1 2 3 4",
       "Invalid number in VERTEX.TXT", 24, 8, "vertex.def, line 6: \"V02\"",
       "V02 on line 6 has 4 of its 5 numbers"},
      {"a V01 without its z", "NUM 0 0 0\n", "V01 4 1 2\nV01 5 1 2 3\n",
       "Invalid number in VERTEX.TXT", 24, 8, "vertex.def, line 6: \"V01\"",
       "V01 on line 6 has 2 of its 3 coordinates"},
      {"a vertex without its ID", "NUM 0 0 0\n", "V01 4 1 2 3\nF00\nV01 5 1 2 3\n",
       "Invalid number in VERTEX.TXT", 24, 8, "vertex.def, line 7: \"F00\"",
       "F00 on line 7 has no ID"},
      {"a V02 int out of range", "NUM 0 0 0\n", "V02 4 1 2 3 4 65536\n",
       "Invalid number in VERTEX.TXT", 24, 8, "vertex.def, line 6, byte 266: \"65536\""},
      {"a vertex ID above the table", "NUM 0 0 0\n", "V01 3200000 1 2 3\n", "Invalid ID = 3200000",
       24, 8, "vertex.def, line 6: \"3200000\""},
      {"unknown keyword in the flavors", "NUM 0 0 0\nF03 8 1 2 3\nF18 9\n", v,
       "Unknown keyword in FLAVOR.TXT", 24, 9, "flavor.def, line 7, byte 267: \"F18\""},
      {"F00 is no flavor", "NUM 0 0 0\nF00 8\n", v, "Unknown keyword in FLAVOR.TXT", 24, 9,
       "flavor.def, line 6, byte 254: \"F00\""},
      {"a FIL line after a NUM of 0", "NUM 0 0 0\nFIL a\n", v, "Unknown keyword in FLAVOR.TXT", 24,
       9, "flavor.def, line 6, byte 254: \"FIL\""},
      {"the rest of a 10-character name", "NUM 1 0 0\nFIL abcdefghij\nF03 8 1 2 3\n", v,
       "Unknown keyword in FLAVOR.TXT", 24, 9, "flavor.def, line 6, byte 265: \"ij\"",
       "A needed file's name keeps 8 characters: \"abcdefghij\" was read as \"abcdefgh\" and the "
       "rest, \"ij\", as the next keyword"},
      {"a count that does not match its entries", "NUM 0 0 0\nF11 8 1 4 4\n", v,
       "Unknown keyword in FLAVOR.TXT", 24, 9, "flavor.def, line 6, byte 262: \"4\""},
      {"F13 ending right after its ID", "NUM 0 0 0\nF03 7 1 2 3\nF13\n8\n", v,
       "Unexpected error in Flavor 13", 24, 9, "flavor.def, line 7: \"F13\"",
       "F13 on line 7 has no reference after its ID"},
      {"F13 ending on a value", "NUM 0 0 0\nF13 8 4 9", v, "Unexpected error in Flavor 13", 24, 9,
       "flavor.def, line 6: \"F13\"", "F13 on line 6 ends with a value, where a reference is due"},
      {"F13 ending on a value, then a comment", "NUM 0 0 0\nF13 8 4\n9\n", v,
       "Unexpected error in Flavor 13", 24, 9, "flavor.def, line 6: \"F13\"",
       "F13 on line 6 ends with a value, where a reference is due"},
      {"F13 with a keyword as a value", "NUM 0 0 0\nF13 8 4 V01 4\nF03 9 1 2 3\n", v,
       "Invalid number in FLAVOR.TXT", 24, 9, "flavor.def, line 6, byte 262: \"V01\""},
      {"F13 with an even number of items", "NUM 0 0 0\nF13 8 4 9\nF03 9 1 2 3\n", v,
       "Invalid number in FLAVOR.TXT", 24, 9, "flavor.def, line 6: \"F13\"",
       "F13 on line 6 ends with a value, where a reference is due"},
      {"an F11 one reference short", "NUM 0 0 0\nF03 7 1 2 3\nF11 8 3 4\n7\nF03 9 1 2 3\n", v,
       "Invalid number in FLAVOR.TXT", 24, 9, "flavor.def, line 7: \"F11\"",
       "F11 on line 7 has 2 of the 3 references its count gives"},
      {"an F01 list short at the end", "NUM 0 0 0\nF01 8 0 1 4", v, "Invalid number in FLAVOR.TXT",
       24, 9, "flavor.def, line 6: \"F01\"",
       "F01 on line 6 has 1 of the 2 references its count gives"},
      {"an F14 list short", "NUM 0 0 0\nF14 8 2 1 2 3\nREM\n", v, "Invalid number in FLAVOR.TXT",
       24, 9, "flavor.def, line 6: \"F14\"", "F14 on line 6 has 3 of the 4 values its count gives"},
      {"an F04 cut by a comment", "NUM 0 0 0\nF04 8 1 2 REM the reference\n", v,
       "Invalid number in FLAVOR.TXT", 24, 9, "flavor.def, line 6: \"F04\"",
       "F04 on line 6 has 2 of its 3 numbers"},
      {"a flavor without its ID", "NUM 0 0 0\nF03\nF04 9 1 2 0\n", v,
       "Invalid number in FLAVOR.TXT", 24, 9, "flavor.def, line 6: \"F03\"",
       "F03 on line 6 has no ID"},
      {"a reference to a later flavor", "NUM 0 0 0\nF04 8 0 0 77\nF03 77 1 2 3\n", v,
       "Invalid reference to ID = 77", 24, 9, "flavor.def, line 6: \"77\""},
      {"a reference never registered", "NUM 0 0 0\nF01 8 0 0 5\n", v, "Invalid reference to ID = 5",
       24, 9, "flavor.def, line 6: \"5\""},
      {"a negative reference", "NUM 0 0 0\nF16 8 -2 0\n", v, "Invalid reference to ID = -2", 24, 9,
       "flavor.def, line 6: \"-2\""},
      {"a reference above the table", "NUM 0 0 0\nF16 8 3200000 0\n", v,
       "Invalid reference to ID = 3200000", 24, 9, "flavor.def, line 6: \"3200000\""},
      {"a negative ID", "NUM 0 0 0\nF03 -1 1 2 3\n", v, "Invalid ID = -1", 24, 9,
       "flavor.def, line 6: \"-1\""},
      {"a value that is no number", "NUM 0 0 0\nF03 8 1 0x10 3\n", v,
       "Invalid number in FLAVOR.TXT", 24, 9, "flavor.def, line 6, byte 263: \"0x10\""},
  };
  testing_support::ExpectStops(cases, 1);
}

// unshape names each record by its offset, so a record may start at offset
// 3199999 at most: one past it stops the build, N1 and N2 alike, naming it.
TEST(ReshapeN1, RecordsPastTheIdTableStop) {
  const struct {
    int type;
    const char* keyword;
    int fits;  // records that start below the table's end
    std::string where, why;
  } cases[] = {
      // N1: a zero long, then V01 records of 20 bytes; N2: PRIM's first
      // long, then flavors of 5 bytes (a code and a head byte).
      {1, "V01", 160000, "vertex.def, line 160006: \"160001\"",
       "V01 160001 would start at offset 3200004: unshape names records by their offsets, and "
       "IDs end at 3199999"},
      {2, "F18", 640000, "flavor.def, line 640005: \"640001\"",
       "F18 640001 would start at offset 3200004: unshape names records by their offsets, and "
       "IDs end at 3199999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    std::string records;
    for (int id = 1; id <= c.fits; ++id)
      records +=
          std::string(c.keyword) + " " + std::to_string(id) + (c.type == 1 ? " 1 2 3\n" : "\n");
    const std::string header = c.type == 1 ? "NUM 0 0 0\n" : "";
    const auto fits = c.type == 1 ? ReshapeText(FlavorDef(header), VertexDef(1, records))
                                  : ReshapeText(FlavorDef(records), VertexDef(2, ""));
    EXPECT_FALSE(fits.stop) << fits.screen;
    records += std::string(c.keyword) + " " + std::to_string(c.fits + 1) +
               (c.type == 1 ? " 1 2 3\n" : "\n");
    const auto past = c.type == 1 ? ReshapeText(FlavorDef(header), VertexDef(1, records))
                                  : ReshapeText(FlavorDef(records), VertexDef(2, ""));
    ASSERT_TRUE(past.stop);
    EXPECT_EQ(past.stop->message(), "Object too large to be read back");
    EXPECT_EQ(past.stop->where().Text(), c.where);
    EXPECT_EQ(past.stop->lines(), std::vector<std::string>{c.why});
  }
}

TEST(ReshapeN1, ScreenOfARunAndOfAStop) {
  auto result = ReshapeText(FlavorDef("NUM 0 0 0\nF03 8 1 2 3\n"), VertexDef(1, "V01 4 1 2 3\n"));
  EXPECT_EQ(result.screen,
            "Creating Header ...... DONE\n"
            "Reading Vertices ..... DONE\n"
            "Reading Flavors ...... DONE\n"
            "Updating Header ...... DONE\n");
  result = ReshapeText(FlavorDef("NUM 0 0 0\nF03 8 1 2 3\nF99 9\n"), VertexDef(1, "V01 4 1 2 3\n"));
  EXPECT_EQ(result.screen,
            "Creating Header ...... DONE\n"
            "Reading Vertices ..... DONE\n"
            "Reading Flavors ...... ERROR\n"
            "Unknown keyword in FLAVOR.TXT\n"
            "flavor.def, line 7, byte 267: \"F99\"\n" +
                std::string(78, '-') + "\nCouldn't finish conversion\n\n");
}

// On a terminal: DONE over the percentages at column 24, and for a stop the
// byte position just past the offending word at column 70 of row 4.
TEST(ReshapeN1, TerminalRowsAndCheck) {
  using testing_support::VtScreen;
  const auto flavor = FlavorDef("NUM 0 0 0\nF03 8 1 2 3\n");
  const auto vertex = VertexDef(1, "V01 4 1 2 3\nV02 5 1 2 3 4 5\n");
  auto result = ReshapeText(flavor, vertex, toolkit::Screen::Mode::Terminal, true);
  VtScreen vt;
  vt.Feed(result.screen);
  EXPECT_EQ(vt.Row(6), "Creating Temp File ... DONE");
  EXPECT_EQ(vt.Row(7), "Creating Header ...... DONE");
  EXPECT_EQ(vt.Row(8), "Reading Vertices ..... DONE");
  EXPECT_EQ(vt.Row(9), "Reading Flavors ...... DONE");
  EXPECT_EQ(vt.Row(10), "Updating Header ...... DONE");

  const auto bad = flavor + "F99 9\r\n";
  result = ReshapeText(bad, vertex, toolkit::Screen::Mode::Terminal, true);
  VtScreen stopped;
  stopped.Feed(result.screen);
  const auto position = "byte " + std::to_string(bad.find("F99") + 3);
  EXPECT_EQ(stopped.At(70, 4, static_cast<int>(position.size())), position);
  EXPECT_EQ(stopped.Row(9), "Reading Flavors ...... ERROR");
  EXPECT_EQ(stopped.Row(10), "Unknown keyword in FLAVOR.TXT");
  EXPECT_EQ(stopped.Row(11), "flavor.def, line 7, " + position + ": \"F99\"");
}

// trackfit's build: its labels at the cursor, stray words passed over, and
// a lengthened F11 list.
TEST(ReshapeN1, LenientBuildWithALengthenedList) {
  toolkit::Screen screen(toolkit::Screen::Mode::Log);
  toolkit::TextReader flavor("flavor.def", "FLAVOR.TXT",
                             Crlf("NUM 1 0 0\nstray\nFIL first\nF03 8 1 2 3\nword F11 9 3 8 4 -1\n"
                                  "F04 10 0 0 -1\n"));
  toolkit::TextReader vertex("vertex.def", "VERTEX.TXT", Crlf("TYP 1\nV01 4 1 2 3\n"));
  auto table = ids::IdTable::InMemory();
  writers::N1WriteOptions options;
  options.unknown_words = writers::UnknownWords::PassOver;
  // Every entry after the first twice.
  options.lengthened = {9, std::nullopt, 2};
  toolkit::BinaryWriter out;
  toolkit::ScreenSteps steps(screen, trackfit::kBuildSteps);
  writers::WriteN1Object(steps, out, flavor, vertex, table, options);
  Bytes expected;
  expected.Ls({0, 0, 1, 0, 0}).Name8("first");
  expected.Ls({0, 0, 1, 2, 3, 0});               // the vertex at 4
  expected.Ls({Code(3), 1, 2, 3});               // F03 at 24
  expected.Ls({Code(11), 5, 24, 4, 4, -1, -1});  // F11 at 40
  expected.Ls({Code(4), 0, 0, -1});              // F04 at 68
  expected.PatchL(0, static_cast<std::int64_t>(expected.size()) - 28).PatchL(4, 68);
  EXPECT_EQ(out.Bytes(), expected.bytes()) << Hex(out.Bytes());
  EXPECT_EQ(screen.Captured(),
            "Creating Header ... DONE\nUpdating Vertices ... DONE\nUpdating Flavors ... DONE\n"
            "Updating Header ... DONE\n");
}

}  // namespace
