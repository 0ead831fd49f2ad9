// shapediff [options] <old 3do> <new 3do>: what differs between two objects,
// record by record.
#include "console/program.hpp"
#include "shapediff/driver.hpp"
#include "shapediff/program_info.hpp"

int main(int argc, char** argv) {
  auto& screen = toolkit::Screen::Console();
  return toolkit::RunMainWithOptions(
      shapediff::kProgramInfo, screen, toolkit::Arguments(argc, argv),
      [&](const auto& names, const auto& given) { return shapediff::Run(screen, names, given); });
}
