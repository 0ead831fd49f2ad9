// reshape [-d <folder>] <3do file>: builds the object from flavor.def and vertex.def;
// with --check, only checks that it can be built.
#include "console/program.hpp"
#include "reshape/driver.hpp"
#include "reshape/program_info.hpp"

int main(int argc, char** argv) {
  auto& screen = toolkit::Screen::Console();
  return toolkit::RunMainWithOptions(reshape::kProgramInfo, screen, toolkit::Arguments(argc, argv),
                                     [&](const auto& args, const toolkit::GivenOptions& given) {
                                       const std::string folder = given.Value("-d", ".");
                                       return given.Has("--check")
                                                  ? reshape::Check(screen, args, folder)
                                                  : reshape::Run(screen, args, folder);
                                     });
}
