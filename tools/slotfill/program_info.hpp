#pragma once
// What --help and --version tell about slotfill: the text beside the program.
#include "console/program.hpp"

namespace slotfill {

extern const toolkit::ProgramInfo kProgramInfo;

}  // namespace slotfill
