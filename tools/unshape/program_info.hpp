#pragma once
// What --help and --version tell about unshape: the text beside the program.
#include "console/program.hpp"

namespace unshape {

extern const toolkit::ProgramInfo kProgramInfo;

}  // namespace unshape
