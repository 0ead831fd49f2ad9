/*
 * Turns the bytes of an N1 object into a model to draw: the variant and header checks come first,
 * then the reader, whose stop is passed on with the object's name in front, and last a test that
 * there is a vertex at all.
 */
#include "model/object_loader.hpp"

#include "binary/binary_reader.hpp"
#include "fields/number_format.hpp"
#include "readers/n1_header_check.hpp"
#include "readers/variant.hpp"
#include "stop/fatal.hpp"

namespace model {

ObjectModel LoadObject(std::span<const std::uint8_t> bytes, const std::string& name) {
  readers::StopUnlessN1(bytes, name, "drawn");
  readers::CheckN1HeaderReadable(toolkit::BinaryReader(bytes), name);
  ObjectModel model;
  try {
    model = ReadN1Model(bytes);
  } catch (const toolkit::FatalStop& stop) {
    toolkit::StopRun(name + " cannot be read as an N1 3DO file: " + stop.message());
  }
  if (model.vertices.empty()) {
    std::string message = name + " holds ";
    if (model.PolygonCount() == 0) {
      message += "no polygon and no vertex";
    } else {
      // Polygons are counted even when none of their corners has a vertex, so one polygon alone
      // gives "holds 1 polygon but no vertex with coordinates".
      toolkit::AppendNumber(message, static_cast<std::int64_t>(model.PolygonCount()), 0);
      message += model.PolygonCount() == 1 ? " polygon" : " polygons";
      message += " but no vertex with coordinates";
    }
    toolkit::StopRun(message + ": nothing to draw");
  }
  return model;
}

}  // namespace model
