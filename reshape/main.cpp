// reshape [-d <folder>] <3do file>: builds the object from flavor.def and vertex.def.
#include "reshape/driver.hpp"
#include "reshape/program_info.hpp"
#include "toolkit/program.hpp"

int main(int argc, char** argv) {
  auto& screen = toolkit::Screen::Console();
  return toolkit::RunMainWithOptions(reshape::kProgramInfo, screen, toolkit::Arguments(argc, argv),
                                     [&](const auto& args, const toolkit::GivenOptions& given) {
                                       return reshape::Run(screen, args, given.Value("-d", "."));
                                     });
}
