#pragma once
// shapeview [-o <svg file>] <3do file> [<3do file>]: a picture of an N1
// object, or of two drawn over each other, and a summary on the screen.
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.hpp"

namespace shapeview {

inline constexpr std::string_view kUsage = "     shapeview [-o <svg file>] <3do file> [<3do file>]";

struct Options {
  enum class Action { Draw, Help, Version };
  Action action = Action::Draw;
  std::vector<std::string> objects;  // one or two 3DO files
  std::string output;                // empty: named after the last object
};

// The command line; StopWithUsage for an unknown option, a missing value, a
// number of objects other than one or two, standard input ("-") named
// twice, or a picture that would be named after standard input (it needs
// -o).
Options ParseOptions(const std::vector<std::string>& args);

// The object's name with its extension replaced by .svg (added when it has
// none): "tracks/car.3do" gives "tracks/car.svg".
std::string PictureName(const std::string& object);

std::string HelpText();
std::string VersionText();

// The whole program: returns the exit status; fatal stops are thrown
// (toolkit::RunMain prints them).
int Run(toolkit::Screen& screen, const std::vector<std::string>& args);

}  // namespace shapeview
