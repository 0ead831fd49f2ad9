// The number fields against printf itself, over every width the formats use
// and values of every length, through the three ways of writing them.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "fields/number_format.hpp"
#include "support/number_values.hpp"

namespace {

using testing_support::NumberFieldValues;

std::string Printf(std::int64_t v, int width) {
  char text[64];
  std::snprintf(text, sizeof text, "%*" PRId64, width, v);
  return text;
}

constexpr int kWidths[] = {0, 1, 3, 5, 6, 7, 8, 10, 11, 12, 13, 16, 17, 20, 24, 33, 41, 50};

TEST(NumberFormat, AppendNumberIsPrintf) {
  for (const auto v : NumberFieldValues()) {
    for (const int width : kWidths) {
      std::string out = "x";
      toolkit::AppendNumber(out, v, width);
      ASSERT_EQ(out, std::string("x").append(Printf(v, width))) << v << " in " << width;
    }
  }
}

// AppendField is printf with one blank before a number that fills its width
// after a character that is not a blank; FieldWriter writes the same.
TEST(NumberFormat, AppendFieldAndFieldWriterAgree) {
  for (const std::string before : {"", " ", "F01", "7"}) {
    for (const int width : kWidths) {
      std::string expected = before, appended = before, written = before;
      toolkit::FieldWriter writer(written);
      for (const auto v : NumberFieldValues()) {
        const bool fills = static_cast<int>(Printf(v, 0).size()) >= width;
        const bool blank = fills && !expected.empty() && expected.back() != ' ';
        if (blank) expected += ' ';
        expected += Printf(v, width);
        toolkit::AppendField(appended, v, width);
        writer.Reserve(1, width);
        writer.Field(v, width);
      }
      writer.Finish();
      ASSERT_EQ(appended, expected) << "width " << width << " after '" << before << "'";
      ASSERT_EQ(written, expected) << "width " << width << " after '" << before << "'";
    }
  }
}

// Room taken for many fields and not used is given back, text and fields
// mix, and a writer can be reopened on a line that already holds text.
TEST(NumberFormat, FieldWriterGivesBackUnusedRoom) {
  std::string line = "V01 ";
  {
    toolkit::FieldWriter writer(line);
    writer.Reserve(100, 12, 3);
    writer.Field(24, 6);
    writer.Text("abc");
    writer.Field(-5, 12);
  }
  EXPECT_EQ(line, "V01     24abc          -5");
  toolkit::FieldWriter again(line);
  again.Reserve(1, 3);
  again.Field(100, 3);
  again.Finish();
  EXPECT_EQ(line, "V01     24abc          -5 100");
}

TEST(NumberFormat, MatchesPrintfWidths) {
  struct Case {
    std::int64_t v;
    int width;
    const char* expected;
  } cases[] = {
      {-1, 12, "          -1"}, {-2147483648LL, 12, " -2147483648"},
      {123456, 6, "123456"},    {1234567, 6, "1234567"},
      {-5, 6, "    -5"},        {0, 0, "0"},
  };
  for (const auto& c : cases) {
    std::string out;
    toolkit::AppendNumber(out, c.v, c.width);
    EXPECT_EQ(out, c.expected) << c.v;
  }
}

TEST(NumberFormat, FieldThatFillsItsWidthGetsABlankBeforeIt) {
  std::string line = "NUM";
  toolkit::AppendField(line, 5, 3);    // does not fill: as printf
  toolkit::AppendField(line, 100, 3);  // fills, after a digit: one blank first
  toolkit::AppendField(line, 7, 3);
  EXPECT_EQ(line, "NUM  5 100  7");
  std::string vtx = "VTX";
  toolkit::AppendField(vtx, 100000, 6);
  EXPECT_EQ(vtx, "VTX 100000");
  std::string after_blank = "F01 ";
  toolkit::AppendField(after_blank, 123456, 6);
  EXPECT_EQ(after_blank, "F01 123456");
}

}  // namespace
