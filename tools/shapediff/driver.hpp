#pragma once
// shapediff [options] <old 3do> <new 3do>, and git's external diff call.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/own_options.hpp"
#include "console/screen.hpp"

namespace shapediff {

inline constexpr std::string_view kUsage =
    "     shapediff [-q | --stat] [-U <n>] [--color=<when>] <old 3do> <new 3do>";

struct Options {
  enum class Color { Auto, Always, Never };
  bool brief = false;
  bool stat = false;
  int context = 1;
  Color color = Color::Auto;
  std::vector<std::string> names;  // two objects, or git's seven (or nine) words
};

// The command line as the program's options were read (the names, and the
// options of kProgramInfo given); StopWithUsage for a context that is not a
// number, a colour other than auto, always and never, or a number of names
// other than 2, 7 and 9. When both -U and --unified are given, --unified
// counts; -q or --brief wins over --stat.
Options ParseOptions(const std::vector<std::string>& names, const toolkit::GivenOptions& given);

// Whether the output is coloured: always, never, or on a terminal when
// NO_COLOR is not set (to anything but the empty text).
bool UsesColor(Options::Color color, bool terminal, const char* no_color);

// The whole program, once its command line has been read: the comparison
// on `screen`, every message of trouble on standard error. Returns the exit
// status (0 same, 1 differ, 2 trouble).
int Run(toolkit::Screen& screen, const std::vector<std::string>& names,
        const toolkit::GivenOptions& given);

}  // namespace shapediff
