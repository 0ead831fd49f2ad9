// Exact rescaling of a 32-bit field by a float factor.
#include <gtest/gtest.h>

#include <cstdint>

#include "scaling/scaling.hpp"

namespace {

// 0.9f lies just below 0.9, so 1000 gives 899.99998 and then 899; a product rounded to float first
// would give 900.
TEST(Scaling, ExactProductTruncatedTowardZero) {
  struct Case {
    std::int32_t v;
    float f;
    std::int32_t expected;
  } cases[] = {
      {7, 0.5f, 3},
      {-7, 0.5f, -3},
      {-7, 1.5f, -10},
      {7, 1.5f, 10},
      {10, 0.9f, 8},
      {1000, 0.9f, 899},
      {2134434705, 0.96f, 2049057270},
      {123, 0.0f, 0},
      {5, -2.0f, -10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toolkit::ScaleLong(c.v, c.f), c.expected) << c.v << " x " << c.f;
  }
  // 3000000000 is past 2147483647, so no value comes back.
  EXPECT_FALSE(toolkit::ScaleLong(2000000000, 1.5f).has_value());
  // Negating the lowest value gives 2147483648, one too many.
  EXPECT_FALSE(toolkit::ScaleLong(-2147483647 - 1, -1.0f).has_value());
}

}  // namespace
