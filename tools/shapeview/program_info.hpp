#pragma once
// What --help and --version tell about shapeview: the text beside the program.
#include "console/program.hpp"

namespace shapeview {

extern const toolkit::ProgramInfo kProgramInfo;

}  // namespace shapeview
