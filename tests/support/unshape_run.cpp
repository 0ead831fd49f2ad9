/*
 * Runs one conversion with a screen and writers of its own and copies out what they hold, and
 * spells out the banners that stand in front of the definitions.
 */
#include "support/unshape_run.hpp"

#include "console/screen.hpp"
#include "support/fixture.hpp"
#include "text/text_writer.hpp"
#include "unshape/driver.hpp"

namespace testing_support {

Unshaped UnshapeBytes(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  toolkit::Screen screen(toolkit::Screen::Mode::Log);
  toolkit::TextWriter flavor, vertex;
  Unshaped result;
  try {
    // Assigned only when Convert returns, so the warnings stay empty after a stop.
    result.warnings =
        readers::Convert(screen, bytes, name, flavor, vertex, readers::FileNames::AsTheyAre)
            .Shown();
  } catch (const toolkit::FatalStop& stop) {
    result.stop = stop;
    result.error_at = screen.open_step();
  }
  // Reached after a stop as well; the result then holds the texts and the screen as the stop left
  // them.
  result.flavor = flavor.Text();
  result.vertex = vertex.Text();
  result.screen = screen.Captured();
  return result;
}

std::string FlavorBanner() {
  return Crlf(
      "REM ******************************************************\n"
      "REM     You can put any comments using the REM keyword    \n"
      "REM This TXT file allows you to change flavor definitions \n"
      "REM ******************************************************\n");
}

// The type line follows the banner with its own CR LF: type 2 adds TYP 2.
std::string VertexBanner(int type) {
  return Crlf(
             "REM ******************************************************\n"
             "REM     You can put any comments using the REM keyword    \n"
             "REM This TXT file allows you to change vertex definitions \n"
             "REM ******************************************************\n") +
         "TYP " + std::to_string(type) + "\r\n";
}

}  // namespace testing_support
