// trackfit <track name> <shrink factor> <elevation factor>: rescales the
// track's .3do, .trk and .txt files in the current folder.
#include "toolkit/program.hpp"
#include "toolkit/program_info.hpp"
#include "trackfit/driver.hpp"

int main(int argc, char** argv) {
  auto& screen = toolkit::Screen::Console();
  return toolkit::RunMain(toolkit::programs::kTrackfit, screen, toolkit::Arguments(argc, argv),
                          [&](const auto& args) { return trackfit::Run(screen, args); });
}
