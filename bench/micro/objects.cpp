/*
 * Makes each benchmark input on first request and keeps it in a function-local map keyed by
 * variant name. Text converts the bytes that Object returns, so its first call may pay for
 * generation too.
 */
#include "bench/micro/objects.hpp"

#include <map>

#include "bench/generator/objects.hpp"
#include "console/screen.hpp"
#include "text/text_writer.hpp"
#include "unshape/driver.hpp"

namespace bench {

const std::vector<std::uint8_t>& Object(const std::string& variant) {
  static std::map<std::string, std::vector<std::uint8_t>> objects;
  // Map nodes never move, so references handed out earlier survive later insertions.
  auto& object = objects[variant];
  if (object.empty()) {
    ObjectOptions options;
    options.size = 3000000;
    // A name other than "n2" gets an N1 object.
    object = variant == "n2" ? MakeN2Object(options) : MakeN1Object(options);
  }
  return object;
}

const DefinitionText& Text(const std::string& variant) {
  static std::map<std::string, DefinitionText> texts;
  auto& text = texts[variant];
  if (text.flavor.empty()) {
    toolkit::Screen screen(toolkit::Screen::Mode::Log);
    toolkit::TextWriter flavor, vertex;
    readers::Convert(screen, Object(variant), "bench.3do", flavor, vertex);
    text = {flavor.Text(), vertex.Text()};
  }
  return text;
}

}  // namespace bench
