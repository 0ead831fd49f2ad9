// linescale IN OUT FACTOR: writes OUT as a copy of the text file IN with
// every standalone number multiplied by FACTOR. trackfit starts it to
// rescale a track's TXT file. Nothing is printed on success; a failure is
// one line on standard error and exit status 1 (2 for a wrong argument
// count), and OUT is then left as it was.
#include <cstdio>
#include <new>
#include <string>

#include "console/program.hpp"
#include "console/stop_report.hpp"
#include "files/files.hpp"
#include "linescale/line_scaler.hpp"
#include "linescale/program_info.hpp"
#include "scaling/scaling.hpp"
#include "stop/fatal.hpp"

namespace {

int Fail(const std::string& line, int status = 1) {
  std::fputs(("linescale: " + line + "\n").c_str(), stderr);
  return status;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() != 3) {
    std::string usage = "usage: linescale <input file> <output file> <factor>\n" +
                        toolkit::TryHelpLine("linescale");
    usage.pop_back();  // Fail ends the line
    return Fail(usage, 2);
  }
  const std::string& in = args[0];
  const std::string& out = args[1];
  const auto factor = toolkit::ParseFactor(args[2]);
  if (!factor) return Fail("the factor " + toolkit::FactorFault(args[2]) + ": \"" + args[2] + "\"");
  std::string scaled;
  try {
    const auto bytes = toolkit::ReadWholeFile(in);
    scaled = linescale::ScaleNumbers(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), *factor, in);
  } catch (const toolkit::FatalStop& stop) {
    if (stop.kind() == toolkit::FatalStop::Kind::CantOpen) {
      return Fail("can't open file: " + in);
    }
    return Fail(stop.message());
  }
  try {
    toolkit::WriteOutput(out,
                         {reinterpret_cast<const std::uint8_t*>(scaled.data()), scaled.size()});
  } catch (const toolkit::FatalStop&) {
    return Fail("can't write file: " + out);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return toolkit::RunMain(linescale::kProgramInfo, toolkit::Screen::Console(),
                            toolkit::Arguments(argc, argv), Run);
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory");
  }
}
