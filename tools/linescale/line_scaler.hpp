#pragma once
// Rescaling the numbers of a plain text file (a track's TXT file).
//
// A number is an optional sign, digits, and an optional fraction (a point
// and digits). It is rescaled only when it stands alone: the byte before it
// and the byte after it are not a letter, a digit or '_' (bytes of non-ASCII
// characters count as letters). A point also joins: a number right after a
// point, or followed by a point and a digit, is part of a dotted token such
// as "1.2.3" or "10.0.0.1" and is left alone. A sign right after a letter,
// digit or '_' is not the number's sign ("a-5" holds the number 5).
//
// Integers become the exact product truncated toward zero, like every other
// scaled value of a track; they and their products must fit a signed 32-bit
// long. Numbers with a fraction keep their number of decimals, rounded half
// away from zero. A '+' sign, and leading zeros, keep their place. Every
// byte that is not part of a rescaled number is copied as it is.
#include <string>
#include <string_view>

namespace linescale {

// The text with every standalone number multiplied by `factor`. A number that
// cannot be rescaled stops the run (toolkit::StopRun) with a message that
// gives the number, its line and `name`, the file's name.
std::string ScaleNumbers(std::string_view text, float factor, std::string_view name);

}  // namespace linescale
