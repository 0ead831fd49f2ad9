// unshape [--partial] [-d <folder>] <3do file>: writes the object's
// flavor.def and vertex.def.
#include "console/program.hpp"
#include "unshape/driver.hpp"
#include "unshape/program_info.hpp"

int main(int argc, char** argv) {
  auto& screen = toolkit::Screen::Console();
  return toolkit::RunMainWithOptions(unshape::kProgramInfo, screen, toolkit::Arguments(argc, argv),
                                     [&](const auto& args, const toolkit::GivenOptions& given) {
                                       // Tested first, so --partial and -d have no effect on this
                                       // path: PrintTexts receives only args and reports its own
                                       // stops on standard error.
                                       if (given.Has("--stdout")) return unshape::PrintTexts(args);
                                       // Without -d the folder is ".", which Run takes as existing
                                       // and so never makes or removes.
                                       return unshape::Run(screen, args,
                                                           given.Has("--partial")
                                                               ? unshape::AfterStop::Partial
                                                               : unshape::AfterStop::KeepOld,
                                                           given.Value("-d", "."));
                                     });
}
