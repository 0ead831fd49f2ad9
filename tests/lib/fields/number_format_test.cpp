// The number fields against printf itself, over every width the formats use
// and values of every length, through the three ways of writing them.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <random>
#include <vector>

#include "fields/number_format.hpp"
#include "support/run.hpp"
#include "text/text_writer.hpp"

namespace {

std::string Printf(std::int64_t v, int width) {
  char text[64];
  std::snprintf(text, sizeof text, "%*" PRId64, width, v);
  return text;
}

// Powers of ten and their neighbours (where the digit count changes), the
// ends of the 32- and 64-bit ranges, and seeded random values of all sizes.
std::vector<std::int64_t> Values() {
  std::vector<std::int64_t> values = {0,         -1,           1,         INT32_MIN,
                                      INT32_MAX, 4294967295LL, INT64_MIN, INT64_MAX};
  std::int64_t p = 1;
  for (int digits = 0; digits <= 18; ++digits) {
    for (const std::int64_t v : {p - 1, p, p + 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
    if (digits < 18) p *= 10;
  }
  std::mt19937_64 rng(11);
  for (int i = 0; i < 3000; ++i) {
    const int bits = 1 + static_cast<int>(rng() % 63);
    const auto v = static_cast<std::int64_t>(rng() >> (64 - bits));
    values.push_back(i % 2 ? v : -v);
  }
  return values;
}

constexpr int kWidths[] = {0, 1, 3, 5, 6, 7, 8, 10, 11, 12, 13, 16, 17, 20, 24, 33, 41, 50};

TEST(NumberFormat, AppendNumberIsPrintf) {
  for (const auto v : Values()) {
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
      for (const auto v : Values()) {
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

// Lines written through a LineWriter reach the file exactly as lines built
// with AppendField and EndLine, across many written-out blocks.
TEST(NumberFormat, LineWriterFileIsTheAppendFieldFile) {
  testing_support::TempDir dir;
  const auto values = Values();
  {
    toolkit::TextWriter fast((dir / "fast.def").string()), plain((dir / "plain.def").string());
    toolkit::LineWriter line(fast);
    for (int n = 0; n < 60000; ++n) {
      const int fields = n % 17;
      line.Reserve(static_cast<std::size_t>(fields) + 1, 12, 4);
      line.Text("F01 ");
      line.Field(n, 6);
      plain.Write("F01 ");
      toolkit::AppendField(plain.Buffer(), n, 6);
      for (int i = 0; i < fields; ++i) {
        const auto v = values[static_cast<std::size_t>(n * 7 + i) % values.size()];
        line.Field(v, 12);
        toolkit::AppendField(plain.Buffer(), v, 12);
      }
      line.EndLine();
      plain.EndLine();
    }
    line.Finish();
    fast.Close();
    plain.Close();
  }
  const auto text = dir.Read("plain.def");
  EXPECT_GT(text.size(), 10 * toolkit::TextWriter::kBlock);
  EXPECT_TRUE(dir.Read("fast.def") == text);
}

}  // namespace
