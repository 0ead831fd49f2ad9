// The in-memory reshape build, apart from the checks of reshape_run.cpp so
// that programs without GoogleTest (the fuzz seed maker) can use it too.
#include <stdexcept>

#include "binary/binary_writer.hpp"
#include "console/stop_report.hpp"
#include "ids/id_table.hpp"
#include "reshape/driver.hpp"
#include "support/reshape_run.hpp"
#include "support/unshape_run.hpp"
#include "text/text_reader.hpp"

namespace testing_support {

// Only a FatalStop becomes part of the result; another exception passes through to the caller. The
// bytes are copied after Build returns, so a stopped build leaves them empty.
Reshaped ReshapeText(const std::string& flavor, const std::string& vertex,
                     toolkit::Screen::Mode mode, bool banner) {
  toolkit::Screen screen(mode);
  if (banner) {
    screen.PrintHeader(reshape::kTitle);
    screen.Print("Creating Temp File ... DONE\n");
  }
  toolkit::TextReader f("flavor.def", "FLAVOR.TXT", flavor);
  toolkit::TextReader v("vertex.def", "VERTEX.TXT", vertex);
  auto table = ids::IdTable::InMemory();
  toolkit::BinaryWriter out;
  Reshaped result;
  try {
    reshape::Build(screen, f, v, table, out);
    result.bytes = out.Bytes();
  } catch (const toolkit::FatalStop& stop) {
    result.stop = stop;
    toolkit::ReportFatalStop(screen, stop);
  }
  // Captured after the report, so that the screen of a stopped build includes what ReportFatalStop
  // printed.
  result.screen = screen.Captured();
  return result;
}

std::vector<std::uint8_t> InReshapeLayout(const std::vector<std::uint8_t>& object) {
  const auto text = UnshapeBytes(object);
  if (text.stop) throw std::invalid_argument("unshape stops: " + text.stop->message());
  auto built = ReshapeText(text.flavor, text.vertex);
  if (built.stop) throw std::invalid_argument("reshape stops: " + built.stop->message());
  // The move is spelled out because a member of a local variable is not moved implicitly on
  // return; without it the bytes would be copied.
  return std::move(built.bytes);
}

}  // namespace testing_support
