#pragma once
// trackfit <track name> <shrink factor> <elevation factor>: rescales a
// track's 3DO object, TRK file and TXT file.
//
// The track is changed entirely or not at all: the new object and the new
// TRK file are computed and checked in memory, linescale writes the new TXT
// file beside the old one, and only when all three are finished are they
// renamed over the track's files. After any stop every file of the track is
// as it was, and the files the run made in between are gone.
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.hpp"

namespace trackfit {

inline constexpr std::string_view kTitle = "Trackfit v2.0";
inline constexpr std::string_view kUsage =
    "     trackfit <track name> <shrink factor> <elevation factor>";

// The whole program in the current folder; returns the exit status, fatal
// stops are thrown (toolkit::RunMain prints them).
int Run(toolkit::Screen& screen, const std::vector<std::string>& args);

// The shrink factor as linescale receives it: six decimals ("1.500000").
std::string FactorArgument(float shrink);

}  // namespace trackfit
