#include "shapeview/object_loader.hpp"

#include <algorithm>

#include "toolkit/binary_reader.hpp"
#include "toolkit/fatal.hpp"
#include "toolkit/number_format.hpp"
#include "toolkit/screen.hpp"
#include "toolkit/text_writer.hpp"
#include "unshape/driver.hpp"

namespace shapeview {

ObjectModel LoadObject(std::span<const std::uint8_t> bytes, const std::string& name) {
  switch (unshape::DetectVariant(toolkit::BinaryReader(bytes).LongAt(0))) {
    case unshape::Variant::N2:
      toolkit::QuickEnd(0, 0, name + " is an N2 3DO file: only N1 objects can be drawn");
    case unshape::Variant::GP:
      toolkit::QuickEnd(0, 0, name + " is a GP 3DO file: only N1 objects can be drawn");
    case unshape::Variant::N1:
      break;
  }
  // The reader's step lines stay off the user's screen; only a stop is shown.
  toolkit::Screen quiet(toolkit::Screen::Mode::Log);
  toolkit::TextWriter flavor;
  toolkit::TextWriter vertex;
  try {
    unshape::Convert(quiet, bytes, name, flavor, vertex);
  } catch (const toolkit::FatalStop& stop) {
    toolkit::QuickEnd(0, 0, name + " cannot be read as an N1 3DO file: " + stop.message());
  }
  // The text is the reader's own, not a file a user saved: a Ctrl-Z byte in
  // it can only come from a needed-file name and must not end the text.
  std::string flavor_text = flavor.Text();
  std::replace(flavor_text.begin(), flavor_text.end(), '\x1a', '?');
  ObjectModel model = ParseN1Definitions(std::move(flavor_text), vertex.Text());
  if (model.vertices.empty()) {
    std::string message = name + " holds ";
    if (model.PolygonCount() == 0) {
      message += "no polygon and no vertex";
    } else {
      toolkit::AppendNumber(message, static_cast<std::int64_t>(model.PolygonCount()), 0);
      message += model.PolygonCount() == 1 ? " polygon" : " polygons";
      message += " but no vertex with coordinates";
    }
    toolkit::QuickEnd(0, 0, message + ": nothing to draw");
  }
  return model;
}

}  // namespace shapeview
