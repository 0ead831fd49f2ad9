#pragma once
// What --help and --version tell about shapeobj: the text beside the program.
#include "console/program.hpp"

namespace shapeobj {

extern const toolkit::ProgramInfo kProgramInfo;

}  // namespace shapeobj
