// Each line form of the definition-file grammar against one line written
// out by hand: the line is made from the form (its keyword, lead, head and
// widths) by the printer's own head and field routines, and must be exactly
// the hand-written text. Nothing here is taken from the forms themselves
// but the form under test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fields/number_format.hpp"
#include "formats/definition_grammar.hpp"
#include "formats/gp_records.hpp"
#include "formats/n1_records.hpp"
#include "formats/n2_records.hpp"
#include "readers/record_printer.hpp"

namespace {

namespace grammar = formats::grammar;

// One row of the table: the form under test, the values to print with it, and the exact text
// expected.
struct FormCase {
  const char* name;
  // A reference, not a copy: the form must outlive the case, as the grammar constants named in
  // kCases do.
  const grammar::LineForm& form;
  std::string_view keyword;  // of the record kind, for forms that name none
  // The record's ID or table index, such as 96 in the F03 line. A 0 is printed for NRM, but the
  // TYP, NUM, VTX and HND lines show no head at all.
  std::int64_t head;
  std::vector<std::int64_t> fields;
  const char* line;
};

// Prints the head first, then the fields in order, taking both widths from the form. With no
// fields, as for F00, the line ends right after the ID.
std::string LineOf(const FormCase& c) {
  std::string line;
  {
    // The inner block destroys the writer before line is returned, so nothing it might leave to
    // its destructor can come too late.
    toolkit::FieldWriter out(line);
    readers::PrintHead(out, c.form, c.keyword, c.head);
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
      // The first field may be narrower than the rest: in the VTX line the 1 ends six columns
      // after the keyword, while the -2 behind it takes twelve.
      const int width = i == 0 ? c.form.first_width : c.form.field_width;
      out.Reserve(1, width);
      out.Field(c.fields[i], width);
    }
  }
  return line;
}

// clang-format off
const FormCase kCases[] = {
    {"TYP", grammar::kTypeLine, {}, 0, {2}, "TYP 2"},
    {"NUM", grammar::kN1Counts, {}, 0, {1, 0, 1}, "NUM   1  0  1"},
    {"NUM wide counts", grammar::kN1Counts, {}, 0, {100, 200, 3}, "NUM 100 200  3"},
    {"N1 flavor", grammar::kN1Record, "F03", 96, {1, -2, 3}, "F03     96           1          -2           3"},
    {"N1 flavor, long ID", grammar::kN1Record, "F04", 1234567, {8}, "F04 1234567           8"},
    {"V01", grammar::kN1Record, "V01", 492, {100, -200, 30}, "V01    492         100        -200          30"},
    {"V02", grammar::kN1Record, "V02", 16, {10, -20, 30, -1, 300}, "V02     16          10         -20          30          -1         300"},
    {"F00", grammar::kN1Record, "F00", 12, {}, "F00     12"},
    {"N2 flavor", grammar::kN2Record, "F02", 9, {0, 5, 2, 10, 11}, "F02      9           0           5           2          10          11"},
    {"VTX", grammar::kN2Vertex, "VTX", 0, {1, -2, 3, 4}, "VTX     1          -2           3           4"},
    {"VTX, first long of 6 characters", grammar::kN2Vertex, "VTX", 0, {-99999, 0, 2147483647, -2147483648}, "VTX -99999           0  2147483647 -2147483648"},
    {"GP flavor", grammar::kGPRecord, "F03", 4, {1, 2, 3, 4, 5}, "F03       4           1           2           3           4           5"},
    {"NRM", grammar::kGPTableEntry, "NRM", 0, {1, 2, 3, 4}, "NRM     0           1           2           3           4"},
    {"PLN, index of 6 digits", grammar::kGPTableEntry, "PLN", 123456, {5, 6, 7, 8}, "PLN 123456           5           6           7           8"},
    {"HND", grammar::kGPHandlers, {}, 0, {5, -6, 7}, "HND                   5          -6           7"},
};
// clang-format on

TEST(DefinitionGrammar, EachLineFormGivesItsHandWrittenLine) {
  for (const FormCase& c : kCases) {
    // A mismatch does not end the loop, so one run reports each form that differs, by its case
    // name.
    EXPECT_EQ(LineOf(c), c.line) << c.name;
  }
}

// These forms are checked apart from kCases because they hold text, which the numeric fields of a
// FormCase cannot carry.
TEST(DefinitionGrammar, FileLineAndBanners) {
  std::string fil(grammar::kFileLine.keyword);
  fil.append(grammar::LeadText(grammar::kFileLine.lead));
  // Lead and padding together must give the two blanks before this seven-character name, so a
  // change in either shows up here.
  toolkit::AppendPadded(fil, "SKY.BMP", grammar::kFileNameWidth);
  EXPECT_EQ(fil, "FIL  SKY.BMP");

  // Copied into vectors so that one comparison covers the number of lines, their order and their
  // text.
  const std::vector<std::string_view> flavor(grammar::kFlavorBanner.begin(),
                                             grammar::kFlavorBanner.end());
  const std::vector<std::string_view> vertex(grammar::kVertexBanner.begin(),
                                             grammar::kVertexBanner.end());
  const std::string_view stars = "REM ******************************************************";
  const std::string_view any = "REM     You can put any comments using the REM keyword    ";
  EXPECT_EQ(flavor,
            (std::vector<std::string_view>{
                stars, any, "REM This TXT file allows you to change flavor definitions ", stars}));
  EXPECT_EQ(vertex,
            (std::vector<std::string_view>{
                stars, any, "REM This TXT file allows you to change vertex definitions ", stars}));
  // Guards the hand-typed line itself against a miscounted star: "REM " is 4 characters and 54
  // stars follow.
  EXPECT_EQ(stars.size(), 58u);
}

TEST(DefinitionGrammar, WordsAndCoordinates) {
  EXPECT_TRUE(grammar::IsComment("REM"));
  // Only the exact upper-case word counts as a comment: other case, a longer word, a mere prefix
  // and an empty word are all refused.
  for (const std::string_view word : {"rem", "REM*", "RE", ""})
    EXPECT_FALSE(grammar::IsComment(word)) << word;
  // Spelled out as literals because other code does the same: shapeview's ReadFlavors compares
  // with "NUM" and "FIL" directly.
  EXPECT_EQ(grammar::kTypeKeyword, "TYP");
  EXPECT_EQ(grammar::kCountsKeyword, "NUM");
  EXPECT_EQ(grammar::kFileKeyword, "FIL");
  EXPECT_EQ(grammar::kHandlersKeyword, "HND");
  // These numbers are part of the file format, and ReadVertices in shapeview tests for a plain 1,
  // so they cannot be renumbered in the grammar alone.
  EXPECT_EQ((std::vector<int>{grammar::kN1Type, grammar::kN2Type, grammar::kGPType}),
            (std::vector<int>{1, 2, 3}));
  // V01: zero long, x, y, z, zero long; V02: zero long, x, y, z, two ints.
  EXPECT_EQ((std::vector<std::size_t>(grammar::kVertexCoordinates.begin(),
                                      grammar::kVertexCoordinates.end())),
            (std::vector<std::size_t>{1, 2, 3}));
}

}  // namespace
