#pragma once
// reshape's steps as the screen shows them: the temporary file, then the
// steps of the N1 build (writers::N1BuildStep) or of the N2 build
// (writers::N2BuildStep).
#include <array>

#include "console/steps.hpp"

namespace reshape {

// The steps of a build, one row each from row 6 on: "DONE", the
// percentages and "ERROR" stand at column 24, right after the labels. The
// N1 header's stops are shown at the cursor (which is there too).
inline constexpr int kStatusColumn = 24;
inline constexpr toolkit::StepLine kTempFileStep = {
    "Creating Temp File ... ", {kStatusColumn, 6}, {kStatusColumn, 6}};

inline constexpr std::array<toolkit::StepLine, 4> kN1Steps = {{
    {"Creating Header ...... ", {kStatusColumn, 7}, {}},
    {"Reading Vertices ..... ", {kStatusColumn, 8}, {kStatusColumn, 8}, true},
    {"Reading Flavors ...... ", {kStatusColumn, 9}, {kStatusColumn, 9}, true},
    {"Updating Header ...... ", {kStatusColumn, 10}, {kStatusColumn, 10}},
}};

inline constexpr std::array<toolkit::StepLine, 5> kN2Steps = {{
    {"Creating Header ...... ", {kStatusColumn, 7}, {kStatusColumn, 7}},
    {"Reading Vertices ..... ", {kStatusColumn, 8}, {kStatusColumn, 8}},
    {"Reading File Names ... ", {kStatusColumn, 9}, {kStatusColumn, 9}},
    {"Reading Flavors ...... ", {kStatusColumn, 10}, {kStatusColumn, 10}, true},
    {"Updating Header ...... ", {kStatusColumn, 11}, {kStatusColumn, 11}},
}};

}  // namespace reshape
