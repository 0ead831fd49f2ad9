// reshape <3do file>: builds the object from flavor.def and vertex.def.
#include "reshape/driver.hpp"
#include "toolkit/program.hpp"
#include "toolkit/program_info.hpp"

int main(int argc, char** argv) {
  auto& screen = toolkit::Screen::Console();
  return toolkit::RunMain(toolkit::programs::kReshape, screen, toolkit::Arguments(argc, argv),
                          [&](const auto& args) { return reshape::Run(screen, args); });
}
