#pragma once
// What --help and --version tell about shapeview: the text beside the program.
#include "toolkit/program.hpp"

namespace shapeview {

extern const toolkit::ProgramInfo kProgramInfo;

}  // namespace shapeview
