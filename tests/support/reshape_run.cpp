#include "support/reshape_run.hpp"

#include <gtest/gtest.h>

#include "support/fixture.hpp"
#include "support/unshape_run.hpp"

namespace testing_support {

std::string FlavorDef(const std::string& lines) {
  return FlavorBanner() + Crlf(lines);
}

std::string VertexDef(int type, const std::string& lines) {
  return VertexBanner(type) + Crlf(lines);
}

void ExpectStops(std::span<const StopCase> cases, int type) {
  for (const auto& c : cases) {
    const auto result = ReshapeText(FlavorDef(c.flavor), VertexDef(type, c.vertex));
    ASSERT_TRUE(result.stop) << c.name;
    EXPECT_EQ(result.stop->message(), c.message) << c.name;
    EXPECT_EQ(result.stop->column(), c.column) << c.name;
    EXPECT_EQ(result.stop->row(), c.row) << c.name;
    EXPECT_EQ(result.stop->where(), c.where) << c.name;
  }
}

}  // namespace testing_support
