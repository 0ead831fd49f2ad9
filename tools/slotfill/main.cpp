// slotfill: creates offsets.tmp in the current folder, 12,800,000 bytes of
// 0xFF. Arguments are ignored (but --help and --version); nothing is
// printed on success. A failure prints its run-time error line and ends with
// the error code.
#include <cstdio>

#include "console/program.hpp"
#include "platform/files.hpp"
#include "slotfill/program_info.hpp"
#include "slotfill/slot_file.hpp"

namespace {

int Run(const std::vector<std::string>&) {
  const auto failure = slotfill::FillSlotFile(slotfill::kFileName);
  if (!failure) return 0;
  const std::string line = slotfill::RuntimeErrorLine(*failure);
  // The line carries its own CR LF; a text-mode stdout would double the CR.
  toolkit::platform::SetBinaryMode(stdout);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  return failure->code;
}

}  // namespace

int main(int argc, char** argv) {
  return toolkit::RunMain(slotfill::kProgramInfo, toolkit::Screen::Console(),
                          toolkit::Arguments(argc, argv), Run);
}
