#pragma once
// What --help and --version tell about shapediff: the text beside the program.
#include "console/program.hpp"

namespace shapediff {

extern const toolkit::ProgramInfo kProgramInfo;

}  // namespace shapediff
