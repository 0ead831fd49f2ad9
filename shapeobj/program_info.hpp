#pragma once
// What --help and --version tell about shapeobj: the text beside the program.
#include "toolkit/program.hpp"

namespace shapeobj {

// shapeobj's flags besides the standard options and -o.
inline constexpr std::string_view kShapeobjFlags[] = {"--apply"};

extern const toolkit::ProgramInfo kProgramInfo;

}  // namespace shapeobj
