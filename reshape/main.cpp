// reshape <3do file>: builds the object from flavor.def and vertex.def.
#include "reshape/driver.hpp"
#include "reshape/program_info.hpp"
#include "toolkit/program.hpp"

int main(int argc, char** argv) {
  auto& screen = toolkit::Screen::Console();
  return toolkit::RunMain(reshape::kProgramInfo, screen, toolkit::Arguments(argc, argv),
                          [&](const auto& args) { return reshape::Run(screen, args); });
}
