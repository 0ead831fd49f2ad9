#pragma once
// unshape <3do file>: a 3DO file of any variant to flavor.def and vertex.def.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "toolkit/screen.hpp"
#include "toolkit/text_writer.hpp"

namespace unshape {

inline constexpr std::string_view kTitle = "Unshape v6.0";
inline constexpr std::string_view kUsage = "     unshape <3do file>";

// The variant a file's first long names.
enum class Variant { N1, N2, GP };
Variant DetectVariant(std::int32_t first_long);

// The whole program after its banner's arguments are known: returns the exit
// status; fatal stops are thrown (toolkit::RunMain prints them).
int Run(toolkit::Screen& screen, const std::vector<std::string>& args);

// One conversion of bytes already in memory into two writers (tests,
// fuzzing).
void Convert(toolkit::Screen& screen, std::span<const std::uint8_t> bytes, const std::string& name,
             toolkit::TextWriter& flavor, toolkit::TextWriter& vertex);

}  // namespace unshape
