#pragma once
// trackfit's steps as the screen shows them, in the order of a run. The
// reading half's three are numbered as readers::N1Step, the writing half's
// four as writers::N1BuildStep.
#include <array>

#include "console/steps.hpp"

namespace trackfit {

// trackfit's steps have no status column: "DONE" and "ERROR" follow the
// label, and no percentage is shown.
inline constexpr toolkit::StepLine kCheckStep = {"Checking Files ... ", {}, {}};
inline constexpr std::array<toolkit::StepLine, 3> kReadSteps = {{
    {"Reading Header ... ", {}, {}, true, true},
    {"Reading Flavors ... ", {}, {}, true, true},
    {"Reading Vertices ... ", {}, {}, true, true},
}};
inline constexpr toolkit::StepLine kTempFileStep = {"Creating Temp File ... ", {}, {}};
inline constexpr std::array<toolkit::StepLine, 4> kBuildSteps = {{
    {"Creating Header ... ", {}, {}},
    {"Updating Vertices ... ", {}, {}},
    {"Updating Flavors ... ", {}, {}},
    {"Updating Header ... ", {}, {}},
}};
inline constexpr toolkit::StepLine kTrkStep = {"Updating TRK file ... ", {}, {}};
inline constexpr toolkit::StepLine kTxtStep = {"Updating TXT File ... ", {}, {}};
inline constexpr toolkit::StepLine kDeleteStep = {"Deleting Files ... ", {}, {}};

}  // namespace trackfit
