/*
 * Checks definition texts whose build must stop. ExpectStops wraps a case's lines into two whole
 * files, builds them in memory and compares the stop with the table. The mark's position is not
 * read from the stop: ErrorPlace recovers it from the escape codes in the captured screen.
 */
#include "support/reshape_run.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "support/fixture.hpp"
#include "support/unshape_run.hpp"

namespace testing_support {

std::string FlavorDef(const std::string& lines) {
  return FlavorBanner() + Crlf(lines);
}

std::string VertexDef(int type, const std::string& lines) {
  return VertexBanner(type) + Crlf(lines);
}

namespace {

// Where a terminal screen put "ERROR": the cursor move just before it, or
// (0, 0) when it followed the cursor.
std::pair<int, int> ErrorPlace(const std::string& screen) {
  const auto at = screen.rfind("ERROR\n");
  if (at == std::string::npos) return {-1, -1};
  if (at == 0 || screen[at - 1] != 'H') return {0, 0};
  const auto start = screen.rfind("\x1b[", at);
  int row = 0;
  int column = 0;
  if (start == std::string::npos ||
      std::sscanf(screen.c_str() + start, "\x1b[%d;%dH", &row, &column) != 2) {
    return {0, 0};
  }
  // The escape code gives the row first, the result the column: "\x1b[5;12HERROR" yields {12, 5}.
  return {column, row};
}

}  // namespace

void ExpectStops(std::span<const StopCase> cases, int type) {
  for (const auto& c : cases) {
    const auto result = ReshapeText(FlavorDef(c.flavor), VertexDef(type, c.vertex),
                                    toolkit::Screen::Mode::Terminal, true);
    // ASSERT leaves the function here, so the stop is not dereferenced when empty, and later cases
    // do not run.
    ASSERT_TRUE(result.stop) << c.name;
    EXPECT_EQ(result.stop->message(), c.message) << c.name;
    EXPECT_EQ(ErrorPlace(result.screen), std::make_pair(c.column, c.row)) << c.name;
    EXPECT_EQ(result.stop->where().Text(), c.where) << c.name;
    const std::vector<std::string> lines =
        *c.line == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.line};
    EXPECT_EQ(result.stop->lines(), lines) << c.name;
  }
}

}  // namespace testing_support
