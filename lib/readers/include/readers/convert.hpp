#pragma once
// One conversion of a 3DO object already in memory into its two definition
// texts: the variant told by its first long, the reader of that variant,
// its steps on the screen.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "console/warnings.hpp"
#include "readers/conversion.hpp"
#include "text/text_writer.hpp"

namespace readers {

// Stops when no reader can take `bytes`: an N1 header that cannot be read
// ("<name> is not a 3DO object: ..."). Convert checks so itself; a caller
// that opens its output files first checks before.
void CheckIsObject(std::span<const std::uint8_t> bytes, std::string_view name);

// Converts `bytes` (named `name` on the screen) into the two writers, which
// stay open; returns the warnings for the object. A fault is a fatal stop.
toolkit::Warnings Convert(toolkit::Screen& screen, std::span<const std::uint8_t> bytes,
                          const std::string& name, toolkit::TextWriter& flavor,
                          toolkit::TextWriter& vertex, FileNames names = FileNames::MustReadBack);

}  // namespace readers
