#pragma once
// What --help and --version tell about shapeobj: the text beside the program.
#include "console/program.hpp"

namespace shapeobj {

// shapeobj's options besides the standard ones: a flag, and the two that
// take a value (the OBJ file written, the folder of the definition files).
inline constexpr std::string_view kShapeobjFlags[] = {"--apply"};
inline constexpr std::string_view kShapeobjValueOptions[] = {"-o", "-d"};

extern const toolkit::ProgramInfo kProgramInfo;

}  // namespace shapeobj
