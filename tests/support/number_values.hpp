#pragma once
// Values for the number fields' tests.
#include <cstdint>
#include <vector>

namespace testing_support {

// Powers of ten and their neighbours (where the digit count changes), the
// ends of the 32- and 64-bit ranges, and seeded random values of all sizes.
std::vector<std::int64_t> NumberFieldValues();

}  // namespace testing_support
