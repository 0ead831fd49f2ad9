/*
 * Converts one arbitrary file to definition texts in memory and reports a foreign exception or too
 * much text.
 */
#include <exception>
#include <string_view>
#include <vector>

#include "console/screen.hpp"
#include "fuzz/properties/bounds.hpp"
#include "fuzz/properties/properties.hpp"
#include "stop/fatal.hpp"
#include "text/text_writer.hpp"
#include "unshape/driver.hpp"

namespace fuzzing {

std::string CheckUnshape(Input bytes, std::optional<std::int32_t> tag) {
  std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
  if (tag) {
    // The bound below is taken from the padded size, so an empty input with a tag counts as 4
    // bytes.
    if (file.size() < 4) file.resize(4, 0);
    const auto u = static_cast<std::uint32_t>(*tag);
    // Lowest byte first, the order in which the first long is read.
    for (int i = 0; i < 4; ++i)
      file[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
  }
  toolkit::Screen screen(toolkit::Screen::Mode::Log);
  toolkit::TextWriter flavor, vertex;
  try {
    // As the program converts: names are written as they are.
    readers::Convert(screen, file, "object.3do", flavor, vertex, readers::FileNames::AsTheyAre);
  } catch (const toolkit::FatalStop&) {
  } catch (const std::exception& e) {
    return std::string("unshape ended with an exception other than a fatal stop: ") + e.what();
  }
  // A fatal stop also arrives here, so the text written before it is held to the bound as well.
  const std::size_t written = flavor.Text().size() + vertex.Text().size();
  if (written > TextBound(file.size())) {
    return "unshape wrote " + std::to_string(written) + " bytes of text for " +
           std::to_string(file.size()) + " bytes of input";
  }
  return {};
}

}  // namespace fuzzing
