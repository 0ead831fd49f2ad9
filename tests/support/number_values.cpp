/*
 * Collects boundary values and pseudo-random ones in a single list; the fixed seed repeats the
 * same values on each run.
 */
#include "support/number_values.hpp"

#include <random>

namespace testing_support {

std::vector<std::int64_t> NumberFieldValues() {
  std::vector<std::int64_t> values = {0,         -1,           1,         INT32_MIN,
                                      INT32_MAX, 4294967295LL, INT64_MIN, INT64_MAX};
  std::int64_t p = 1;
  for (int digits = 0; digits <= 18; ++digits) {
    for (const std::int64_t v : {p - 1, p, p + 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
    // A further step to 10^19 would overflow 64 bits.
    if (digits < 18) p *= 10;
  }
  std::mt19937_64 rng(11);
  for (int i = 0; i < 3000; ++i) {
    // The shift is 1 to 63, so `v` is not negative and -v cannot overflow.
    const int bits = 1 + static_cast<int>(rng() % 63);
    const auto v = static_cast<std::int64_t>(rng() >> (64 - bits));
    values.push_back(i % 2 ? v : -v);
  }
  return values;
}

}  // namespace testing_support
