#pragma once
// shapeobj [-o <obj file>] <3do file>: an N1 object as a Wavefront OBJ file
// for 3D editors; shapeobj --apply [-d <folder>] <obj file>: the edited
// vertices taken back into the vertex.def of the current folder (or of
// <folder>).
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.hpp"

namespace shapeobj {

inline constexpr std::string_view kUsage =
    "     shapeobj [-o <obj file>] <3do file>\n"
    "     shapeobj --apply [-d <folder>] <obj file>";

struct Options {
  enum class Action { Write, Apply, Help, Version };
  Action action = Action::Write;
  std::string input;   // the 3DO file, or the OBJ file of --apply
  std::string output;  // empty: named after the 3DO file; "-": standard output
  std::string folder;  // of the definition files (-d), "." for the current one
};

// The command line; StopWithUsage for an unknown option, a missing value,
// other than one file, -o with --apply, -d without it, or an OBJ that would
// be named after standard input (it needs -o).
Options ParseOptions(const std::vector<std::string>& args);

// The OBJ file's name in the current folder: "tracks/car.3do" gives
// "car.obj".
std::string ObjName(const std::string& object);

// The whole program: returns the exit status; fatal stops are thrown
// (toolkit::RunMain prints them).
int Run(toolkit::Screen& screen, const std::vector<std::string>& args);

}  // namespace shapeobj
