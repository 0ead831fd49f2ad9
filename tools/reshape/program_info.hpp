#pragma once
// What --help and --version tell about reshape: the text beside the program.
#include "console/program.hpp"

namespace reshape {

extern const toolkit::ProgramInfo kProgramInfo;

}  // namespace reshape
