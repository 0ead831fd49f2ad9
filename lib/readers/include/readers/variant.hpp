#pragma once
// Which of the three 3DO variants a file holds.
#include <cstdint>

namespace readers {

// The variant a file's first long names.
enum class Variant { N1, N2, GP };
Variant DetectVariant(std::int32_t first_long);

}  // namespace readers
