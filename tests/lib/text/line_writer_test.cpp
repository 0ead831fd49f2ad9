// Lines written through a LineWriter, against the same fields appended.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "fields/number_format.hpp"
#include "support/number_values.hpp"
#include "support/temp_dir.hpp"
#include "text/text_writer.hpp"

namespace {

using testing_support::NumberFieldValues;

// Lines written through a LineWriter reach the file exactly as lines built
// with AppendField and EndLine, across many written-out blocks.
TEST(NumberFormat, LineWriterFileIsTheAppendFieldFile) {
  testing_support::TempDir dir;
  const auto values = NumberFieldValues();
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
