// shapeobj [-o <obj file>] <3do file> | --apply <obj file>: N1 objects as
// Wavefront OBJ files and back.
#include "console/program.hpp"
#include "shapeobj/driver.hpp"
#include "shapeobj/program_info.hpp"

int main(int argc, char** argv) {
  auto& screen = toolkit::Screen::Console();
  return toolkit::RunMain(shapeobj::kProgramInfo, screen, toolkit::Arguments(argc, argv),
                          [&](const auto& args) { return shapeobj::Run(screen, args); });
}
