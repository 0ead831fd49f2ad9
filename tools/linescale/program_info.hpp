#pragma once
// What --help and --version tell about linescale: the text beside the program.
#include "console/program.hpp"

namespace linescale {

extern const toolkit::ProgramInfo kProgramInfo;

}  // namespace linescale
