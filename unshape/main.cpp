// unshape [--partial] <3do file>: writes the object's flavor.def and vertex.def.
#include "toolkit/program.hpp"
#include "unshape/driver.hpp"
#include "unshape/program_info.hpp"

int main(int argc, char** argv) {
  auto& screen = toolkit::Screen::Console();
  // With no flag given, Run gets KeepOld, which puts both definition files in place only after the
  // whole object was read. With a flag it gets Partial, which writes straight into them, so a stop
  // leaves what was written.
  return toolkit::RunMainWithFlags(unshape::kProgramInfo, screen, toolkit::Arguments(argc, argv),
                                   [&](const auto& args, const auto& flags) {
                                     return unshape::Run(screen, args,
                                                         flags.empty()
                                                             ? unshape::AfterStop::KeepOld
                                                             : unshape::AfterStop::Partial);
                                   });
}
