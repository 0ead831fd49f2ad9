// trackfit <track name> <shrink factor> <elevation factor>: rescales the
// track's .3do, .trk and .txt files (<track name> may hold a folder).
#include "console/program.hpp"
#include "trackfit/driver.hpp"
#include "trackfit/program_info.hpp"

int main(int argc, char** argv) {
  auto& screen = toolkit::Screen::Console();
  return toolkit::RunMain(trackfit::kProgramInfo, screen, toolkit::Arguments(argc, argv),
                          [&](const auto& args) { return trackfit::Run(screen, args); });
}
