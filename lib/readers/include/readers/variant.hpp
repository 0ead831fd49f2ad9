#pragma once
// Which of the three 3DO variants a file holds.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace readers {

// The variant a file's first long names.
enum class Variant { N1, N2, GP };
Variant DetectVariant(std::int32_t first_long);

// Stops unless `bytes` hold an N1 object, for a program that can only do
// `what` with one: "car.3do is an N2 3DO file: only N1 objects can be drawn".
void StopUnlessN1(std::span<const std::uint8_t> bytes, const std::string& name,
                  std::string_view what);

}  // namespace readers
