#pragma once
// unshape <3do file>: a 3DO file of any variant to flavor.def and vertex.def.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "console/warnings.hpp"
#include "readers/conversion.hpp"
#include "readers/convert.hpp"
#include "readers/variant.hpp"
#include "text/text_writer.hpp"

namespace unshape {

inline constexpr std::string_view kTitle = "Unshape v6.0";
inline constexpr std::string_view kUsage = "     unshape <3do file>";
inline constexpr std::string_view kStdoutUsage = "     unshape --stdout <3do file>";

// What becomes of flavor.def and vertex.def when the run stops.
enum class AfterStop {
  KeepOld,  // both are written beside and put in place only at the end
  Partial,  // both are written as the object is read: a stop leaves what was read
};

// The line that follows a stop's message when both files were kept.
inline constexpr std::string_view kKeptNote = "flavor.def and vertex.def were left as they were";

// The whole program after its banner's arguments are known: returns the exit
// status; fatal stops are thrown (toolkit::RunMain prints them). The two
// definition files are written into `folder` (-d), made when missing.
int Run(toolkit::Screen& screen, const std::vector<std::string>& args,
        AfterStop after_stop = AfterStop::KeepOld, const std::string& folder = ".");

// unshape --stdout <3do file>: both definition texts, flavor.def then
// vertex.def, exactly as they would be written, to standard output; no file
// is written and nothing else is shown there (for git's textconv, grep and
// pipes). A stop is reported on standard error. Returns the exit status.
int PrintTexts(const std::vector<std::string>& args);


}  // namespace unshape
