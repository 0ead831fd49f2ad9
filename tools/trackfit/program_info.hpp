#pragma once
// What --help and --version tell about trackfit: the text beside the program.
#include "console/program.hpp"

namespace trackfit {

extern const toolkit::ProgramInfo kProgramInfo;

}  // namespace trackfit
