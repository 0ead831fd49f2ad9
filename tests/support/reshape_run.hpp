#pragma once
// One in-memory reshape build: definition texts in, the 3DO bytes, the
// screen and the stop (if there was one) out. The ID table is kept in
// memory, every slot empty.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "stop/fatal.hpp"

namespace testing_support {

struct Reshaped {
  std::vector<std::uint8_t> bytes;
  std::string screen;
  std::optional<toolkit::FatalStop> stop;
};

// The screen starts with the banner and the "Creating Temp File" step when
// `banner` is set, so that every row stands where it does in a real run.
Reshaped ReshapeText(const std::string& flavor, const std::string& vertex,
                     toolkit::Screen::Mode mode = toolkit::Screen::Mode::Log, bool banner = false);

// The object as reshape lays it out: unshape, then reshape, in memory. Every
// record keeps its content and its order in the definition files; IDs become
// the new offsets. A stop of either throws std::invalid_argument (for the
// builders of samples and fixtures, whose objects are valid).
std::vector<std::uint8_t> InReshapeLayout(const std::vector<std::uint8_t>& object);

// "F03 4 1 2 3" and the like with the banner and type line of the files
// around them (lines given with LF; the files get CR LF).
std::string FlavorDef(const std::string& lines);
std::string VertexDef(int type, const std::string& lines);

// A table of definition pairs that must stop, each with its message, where
// its ERROR mark stands on a terminal ((0, 0): right after the step's label)
// and the place of the word that caused it.
struct StopCase {
  const char* name;
  std::string flavor;  // lines with LF, wrapped by FlavorDef
  std::string vertex;  // lines with LF, wrapped by VertexDef(type, ...)
  const char* message;
  int column;
  int row;
  const char* where;
  // The line that explains the stop, when it has one.
  const char* line = "";
};
void ExpectStops(std::span<const StopCase> cases, int type);

}  // namespace testing_support
