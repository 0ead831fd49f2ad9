// reshape's N2 writer: the small object byte for byte, the sections that
// are left out, the STRN padding, every body layout that is more than a
// fixed list, and the fatal stops with their screen positions.
#include <gtest/gtest.h>

#include "support/fixture.hpp"
#include "support/reshape_run.hpp"
#include "support/vt_screen.hpp"

namespace {

using testing_support::Bytes;
using testing_support::FlavorDef;
using testing_support::Hex;
using testing_support::ReshapeText;
using testing_support::VertexDef;

// EXPECT_FALSE is used because the ASSERT macros need a function that returns void; after an
// unexpected stop the bytes are still returned and compared. The streamed text is evaluated only
// when the check fails, so result.stop is dereferenced only when it holds a stop.
std::vector<std::uint8_t> Built(const std::string& flavor, const std::string& vertex) {
  const auto result = ReshapeText(flavor, vertex);
  EXPECT_FALSE(result.stop) << result.stop->message() << " / " << result.stop->where().Text();
  return result.bytes;
}

// The head of a PRIM section and its last-flavor field.
Bytes& Prim(Bytes& b, std::int64_t length, std::int64_t last) {
  // Appends 16 bytes. The length counts what follows it: the 4-byte last-flavor field plus the
  // records, but not the blanks that pad the file. The last-flavor field holds the offset of the
  // last record from the record base, which is where this field itself lies, so the first flavor
  // is at 4 and a 0 means there is none.
  return b.Tag("PRIM").L(0).L(length).L(last);
}

TEST(ReshapeN2, TheSmallObject) {
  const auto bytes =
      Built(FlavorDef("FIL    A.BMP\nF03      4           7           8           9\n"),
            VertexDef(2, "VTX     1           2           3           4\n"));
  Bytes expected;
  // The third long is the file size without this 12-byte header: 96 - 12 = 84.
  expected.L(0x33444F33).L(0).L(84);                                 // header at 0
  expected.Tag("PREP").L(0).L(16).Ls({1, 2, 3, 4});                  // PREP at 12, entry at 24
  // Length 7 is five name bytes, the zero and the 0xFF end byte; the blank after them rounds the
  // content up to 8 and is not counted.
  expected.Tag("STRN").L(0).L(7).Text("A.BMP").B(0).B(0xFF).B(' ');  // STRN at 40
  // 21 is the 4-byte last-flavor field plus the 17 bytes of F03: a code long, a zero head byte and
  // three longs. The record ends at 93, so three blanks bring the file to 96.
  Prim(expected, 21, 4);                                             // PRIM at 60, record base 72
  expected.L(3).B(0).Ls({7, 8, 9});                                  // F03 at 76
  expected.Text("   ");
  EXPECT_EQ(bytes, expected.bytes()) << Hex(bytes);
  EXPECT_EQ(bytes.size(), 96u);
}

TEST(ReshapeN2, SectionsWithoutContentAreLeftOut) {
  // No VTX and no FIL lines: PRIM at 12, record base at 24, first flavor at 28.
  auto bytes = Built(FlavorDef("F14 9 1 2\n"), VertexDef(2, "REM none\n"));
  Bytes expected;
  // 12 header bytes, 16 for the PRIM head with its last-flavor field, 13 for F14 and 3 blanks make
  // 44, and 44 - 12 = 32.
  expected.L(0x33444F33).L(0).L(32);
  Prim(expected, 17, 4).L(14).B(0).Ls({1, 2}).Text("   ");
  EXPECT_EQ(bytes, expected.bytes()) << Hex(bytes);

  // No FIL lines: PRIM right after PREP; FIL lines only: a PRIM of its head.
  bytes = Built(FlavorDef("FIL abc\n"), VertexDef(2, "VTX 5 6 7 8\n"));
  expected = Bytes();
  // 12 + 28 for PREP + 20 for STRN + 16 for PRIM make 76, and 76 - 12 = 64. With no flavors the
  // PRIM length is 4 and its last-flavor field 0.
  expected.L(0x33444F33).L(0).L(64);
  expected.Tag("PREP").L(0).L(16).Ls({5, 6, 7, 8});
  expected.Tag("STRN").L(0).L(5).Text("abc").B(0).B(0xFF).Text("   ");
  Prim(expected, 4, 0);
  EXPECT_EQ(bytes, expected.bytes()) << Hex(bytes);
}

// STRN length = the names' bytes + 1; blanks bring it to a multiple of 4.
TEST(ReshapeN2, StrnEndByteAndPadding) {
  // The contents are built with an explicit length because they hold zero bytes, at which a plain
  // C string would end. Each length is a multiple of 4 and must be changed together with its text.
  struct Case {
    const char* names;
    std::string content;  // names, zeros, end byte, padding
  } cases[] = {
      {"FIL ab\nFIL cde\n", std::string("ab\0cde\0\xff", 8)},                     // length 8
      {"FIL abcd\n", std::string("abcd\0\xff  ", 8)},                             // length 6
      {"FIL abcdefg\n", std::string("abcdefg\0\xff   ", 12)},                     // length 9
      {"FIL a-name-of-17-chars\n", std::string("a-name-of-17-chars\0\xff", 20)},  // whole word
  };
  for (const auto& c : cases) {
    const auto bytes = Built(FlavorDef(c.names), VertexDef(2, ""));
    // The names are plain ASCII, so the first 0xFF is the end byte, and its index equals the size
    // of the names with their zeros. For "ab" and "cde" that is 7, which gives a STRN length of 8.
    const std::size_t names_end = c.content.find('\xff');
    Bytes expected;
    // 24 stands for the STRN and PRIM heads of 12 bytes each, 4 for the last-flavor field; the
    // file's own 12-byte header is not counted. Content of 8 bytes gives 36.
    expected.L(0x33444F33).L(0).L(static_cast<std::int64_t>(24 + c.content.size() + 4));
    expected.Tag("STRN").L(0).L(static_cast<std::int64_t>(names_end + 1)).Text(c.content);
    Prim(expected, 4, 0);
    EXPECT_EQ(bytes, expected.bytes()) << c.names << Hex(bytes);
  }
}

// The bodies of the kinds that are more than fixed fields, each after the
// 5-byte head; refs name the F03 at ID 4 (new ID 4).
TEST(ReshapeN2, BodyLayouts) {
  // A body lists the fields after the ID, longs as 32 bits and ints as 16, so 65535 is written
  // with the same bits as -1. Counts of zero or less add no entries: F02 with -3 and F05 with k =
  // -5 end right there. In the F05 lines mode 0 takes k + 1 ints, modes 1 and 4 an int and a long,
  // mode 5 an int and two longs.
  struct Case {
    const char* line;
    std::int64_t code;
    Bytes body;
  } cases[] = {
      {"F02 8 0 9 2 1 2", 2, Bytes().Ls({0, 9, 2, 1, 2})},
      {"F02 8 1 9 2 1 2 -1 2 3 65535", 2, Bytes().Ls({1, 9, 2, 1, 2}).I(-1).I(2).I(3).I(-1)},
      {"F02 8 3 9 2 1 2 5 6 7 8 3 4", 2,
       Bytes().Ls({3, 9, 2, 1, 2}).I(5).I(6).I(7).I(8).Ls({3, 4})},
      {"F02 8 -1 9 1 7", 2, Bytes().Ls({-1, 9, 1, 7})},
      {"F02 8 2 9 -3", 2, Bytes().Ls({2, 9, -3})},
      {"F05 8 4 0 2 1 2 3", 5, Bytes().L(4).I(0).I(2).I(1).I(2).I(3)},  // 14 body bytes
      {"F05 8 4 0 -5", 5, Bytes().L(4).I(0).I(-5)},
      {"F05 8 4 1 7 9", 5, Bytes().L(4).I(1).I(7).L(9)},
      {"F05 8 4 4 7 9", 5, Bytes().L(4).I(4).I(7).L(9)},
      {"F05 8 0 5 7 9 10", 5, Bytes().L(0).I(5).I(7).Ls({9, 10})},  // 16 body bytes
      {"F17 8 1 2 3 2 10 4 11 -1", 17, Bytes().Ls({1, 2, 3, 2, 10, 4, 11, -1})},
      {"F04 8 2 4 0", 4, Bytes().Ls({2, 4, 0})},
      {"F12 8 4 1 8", 12, Bytes().Ls({4, 1, 21})},  // a flavor may name itself
      {"F16 8 -2", 16, Bytes().L(-2)},
      {"F18 8", 18, Bytes()},
      {"F01 8", 1, Bytes()},
  };
  for (const auto& c : cases) {
    // The leading F03 starts at 4 and takes 17 bytes, so the flavor under test starts at 21 in
    // every case. That is the last-flavor value expected below, and also what F12 gets for the
    // reference to its own ID 8.
    const auto bytes =
        Built(FlavorDef(std::string("F03 4 1 2 3\n") + c.line + "\n"), VertexDef(2, ""));
    Bytes prim;
    prim.L(3).B(0).Ls({1, 2, 3}).L(c.code).B(0).Text(
        std::string(c.body.bytes().begin(), c.body.bytes().end()));
    Bytes expected;
    const auto records = static_cast<std::int64_t>(prim.size());
    // 28 is the 12-byte file header plus the 16 bytes that Prim appends.
    const std::int64_t length = 28 + records;
    // Rounds up to a multiple of 4. F18 has no body, so its records take 17 + 5 = 22 bytes, the
    // length is 50 and the padded size 52: two blanks. The F05 with 14 body bytes comes to exactly
    // 64 and gets none.
    const std::int64_t padded = (length + 3) / 4 * 4;
    expected.L(0x33444F33).L(0).L(padded - 12);
    Prim(expected, 4 + records, 21).Text(std::string(prim.bytes().begin(), prim.bytes().end()));
    expected.Text(std::string(static_cast<std::size_t>(padded - length), ' '));
    EXPECT_EQ(bytes, expected.bytes()) << c.line << "\n" << Hex(bytes);
  }
}

// k + 1 ints for mode 0, formed in 32 bits: k = 32767 gives 32768 ints.
TEST(ReshapeN2, Flav05WithTheLargestK) {
  // In 16 bits 32767 + 1 would wrap to -32768, and a negative count writes no ints, so the size
  // alone shows whether the sum was formed correctly.
  std::string line = "F05 4 0 0 32767";
  for (int i = 0; i < 32768; ++i)
    line += " 1";
  const auto bytes = Built(FlavorDef(line + "\n"), VertexDef(2, ""));
  // 28 bytes before the first record, a 5-byte head, 8 for the reference, mode and k, the ints at
  // 2 bytes each, and 3 blanks of padding: 65580 in all.
  EXPECT_EQ(bytes.size(), 28u + 5 + 8 + 2 * 32768 + 3);
}

// Body-less kinds keep their ID, so that references to them resolve.
TEST(ReshapeN2, BodylessKindsAreRegistered) {
  // The two records without a body take 5 bytes each, so F20 lies at 4, F19 at 9 and F04 at 14.
  // The references 70 and 80 therefore become 4 and 9.
  const auto bytes = Built(FlavorDef("F20 70\nF19 80\nF04 90 2 70 80\n"), VertexDef(2, ""));
  Bytes expected;
  expected.L(0x33444F33).L(0).L(44);
  Prim(expected, 31, 14).L(20).B(0).L(19).B(0).L(4).B(0).Ls({2, 4, 9}).B(' ');
  EXPECT_EQ(bytes, expected.bytes()) << Hex(bytes);
}

TEST(ReshapeN2, FatalStops) {
  const testing_support::StopCase cases[] = {
      {"unknown keyword in vertex.def", "", "VTX 1 2 3 4\nV01 4 1 2 3\n",
       "Unknown keyword in VERTEX.TXT", 24, 8, "vertex.def, line 7, byte 263: \"V01\""},
      {"a VTX whose first number touches it", "", "VTX100000 1 2 3\n",
       "Unknown keyword in VERTEX.TXT", 24, 8, "vertex.def, line 6, byte 256: \"VTX100000\""},
      {"a VTX value that is no number", "", "VTX 1 2 x 4\n", "Invalid number in VERTEX.TXT", 24, 8,
       "vertex.def, line 6, byte 256: \"x\""},
      {"a FIL line without a name", "FIL", "", "Missing file name in FLAVOR.TXT", 24, 9,
       "flavor.def, line 5, byte 243"},
      {"a FIL line after the first flavor", "F03 4 1 2 3\nFIL a\n", "",
       "Unknown keyword in FLAVOR.TXT", 24, 10, "flavor.def, line 6, byte 256: \"FIL\""},
      {"a flavor keyword of N1 only", "F22 4\n", "", "Unknown keyword in FLAVOR.TXT", 24, 10,
       "flavor.def, line 5, byte 243: \"F22\""},
      {"F18 without its ID", "F18\n", "", "Invalid number in FLAVOR.TXT", 24, 10,
       "flavor.def, line 5: \"F18\"", "F18 on line 5 has no ID"},
      {"a VTX two values short", "", "VTX 1 2\nVTX 5 6 7 8\n", "Invalid number in VERTEX.TXT", 24,
       8, "vertex.def, line 6: \"VTX\"", "VTX on line 6 has 2 of its 4 numbers"},
      {"a VTX cut short by the end", "", "VTX 1 2 3", "Invalid number in VERTEX.TXT", 24, 8,
       "vertex.def, line 6: \"VTX\"", "VTX on line 6 has 3 of its 4 numbers"},
      {"a flavor short in its fixed part", "F03 4 1 2\nF03 5 1 2 3\n", "",
       "Invalid number in FLAVOR.TXT", 24, 10, "flavor.def, line 5: \"F03\"",
       "F03 on line 5 has 2 of its 3 numbers"},
      {"an F04 one reference short", "F03 7 1 2 3\nF04 4 2 7\nF03 9 1 2 3\n", "",
       "Invalid number in FLAVOR.TXT", 24, 10, "flavor.def, line 6: \"F04\"",
       "F04 on line 6 has 1 of the 2 references its count gives"},
      {"an F17 list cut by a comment", "F03 7 1 2 3\nF17 4 1 2 3 2 10 7 20\nREM\n", "",
       "Invalid number in FLAVOR.TXT", 24, 10, "flavor.def, line 6: \"F17\"",
       "F17 on line 6 has 3 of the 4 values its count gives"},
      {"an F02 body short", "F02 4 1 5 2 10 20 1 2\nF03 9 1 2 3\n", "",
       "Invalid number in FLAVOR.TXT", 24, 10, "flavor.def, line 5: \"F02\"",
       "F02 on line 5 has 7 of its 9 numbers"},
      {"an F05 cut short by the end", "F03 7 1 2 3\nF05 4 7 0 2 1 2", "",
       "Invalid number in FLAVOR.TXT", 24, 10, "flavor.def, line 6: \"F05\"",
       "F05 on line 6 has 5 of its 6 numbers"},
      {"F05 with mode 3", "F05 4 0 3 1 1\n", "", "Invalid mode in Flavor 5", 24, 10,
       "flavor.def, line 5: \"1\""},
      {"an int out of range", "F05 4 0 0 0 70000\n", "", "Invalid number in FLAVOR.TXT", 24, 10,
       "flavor.def, line 5, byte 257: \"70000\""},
      {"a reference to the next flavor", "F04 4 1 14\nF03 14 1 2 3\n", "",
       "Invalid reference to ID = 14", 24, 10, "flavor.def, line 5: \"14\""},
      {"an ID above the table", "F03 3200000 1 2 3\n", "", "Invalid ID = 3200000", 24, 10,
       "flavor.def, line 5: \"3200000\""},
      {"a count that does not match its entries", "F16 4 1 5 6\n", "",
       "Unknown keyword in FLAVOR.TXT", 24, 10, "flavor.def, line 5, byte 251: \"6\""},
  };
  testing_support::ExpectStops(cases, 2);
}

TEST(ReshapeN2, TerminalRows) {
  using testing_support::VtScreen;
  // N2 has a step of its own for the file names, so the flavors and the header update stand one
  // row lower than in an N1 run.
  auto result = ReshapeText(FlavorDef("FIL a\nF03 4 1 2 3\n"), VertexDef(2, "VTX 1 2 3 4\n"),
                            toolkit::Screen::Mode::Terminal, true);
  VtScreen vt;
  vt.Feed(result.screen);
  EXPECT_EQ(vt.Row(7), "Creating Header ...... DONE");
  EXPECT_EQ(vt.Row(8), "Reading Vertices ..... DONE");
  EXPECT_EQ(vt.Row(9), "Reading File Names ... DONE");
  EXPECT_EQ(vt.Row(10), "Reading Flavors ...... DONE");
  EXPECT_EQ(vt.Row(11), "Updating Header ...... DONE");
  const auto vertex = VertexDef(2, "VTX 1 2 3 4\nVTY 1 2 3 4\n");
  result = ReshapeText(FlavorDef(""), vertex, toolkit::Screen::Mode::Terminal, true);
  VtScreen stopped;
  stopped.Feed(result.screen);
  // Taken from the text itself, so the expectation follows any change to the lines that VertexDef
  // puts in front; 3 is the length of "VTY".
  const auto position = "byte " + std::to_string(vertex.find("VTY") + 3);
  EXPECT_EQ(stopped.At(70, 4, static_cast<int>(position.size())), position);
  EXPECT_EQ(stopped.Row(8), "Reading Vertices ..... ERROR");
  // The message takes the row where the next step's label would have stood, since no later step is
  // started.
  EXPECT_EQ(stopped.Row(9), "Unknown keyword in VERTEX.TXT");
}

TEST(ReshapeN2, ScreenOfARun) {
  // With no VTX, no FIL and no final line break, all five steps still run and report DONE; a step
  // that finds nothing to read is not an error.
  const auto result = ReshapeText(FlavorDef("F03 4 1 2 3"), VertexDef(2, ""));
  EXPECT_FALSE(result.stop);
  EXPECT_EQ(result.screen,
            "Creating Header ...... DONE\n"
            "Reading Vertices ..... DONE\n"
            "Reading File Names ... DONE\n"
            "Reading Flavors ...... DONE\n"
            "Updating Header ...... DONE\n");
}

}  // namespace
