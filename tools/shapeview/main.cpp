// shapeview [-o <svg file>] <3do file> [<3do file>]: draws N1 objects as SVG.
#include "console/program.hpp"
#include "shapeview/driver.hpp"
#include "shapeview/program_info.hpp"

int main(int argc, char** argv) {
  auto& screen = toolkit::Screen::Console();
  return toolkit::RunMain(shapeview::kProgramInfo, screen, toolkit::Arguments(argc, argv),
                          [&](const auto& args) { return shapeview::Run(screen, args); });
}
