#pragma once
// N1 objects carry no signature: any file that does not begin with another
// variant's tag is read as N1, and random bytes, an empty file or an object
// cut short convert without a stop. What the header says of the file is
// checked against what the file holds, and every mismatch is a warning: the
// conversion itself runs as it always does.
#include <optional>
#include <string>
#include <string_view>

#include "binary/binary_reader.hpp"
#include "console/warnings.hpp"

namespace readers {

// Adds a warning when the file is empty, shorter than its header, when the
// record area the first long gives is not what the file holds after the
// header, or when the last flavor that the second long names lies outside
// that area or not on a flavor code. An object as reshape writes it gets
// none.
void CheckN1Header(const toolkit::BinaryReader& input, toolkit::Warnings& warnings);

// Why no N1 header can be read from the file: the needed-file names that
// it counts take more bytes than the file holds (a text file, a picture),
// and no reader gets past its header. Empty when the header can be read,
// however little of the rest fits.
std::optional<std::string> UnreadableN1Header(const toolkit::BinaryReader& input);

// The stop for a file that is no object: "<name> is not a 3DO object:
// <why>", on one line.
[[noreturn]] void StopNotAnObject(std::string_view name, std::string_view why);

// Stops so when the header of an N1 object cannot be read.
void CheckN1HeaderReadable(const toolkit::BinaryReader& input, std::string_view name);

}  // namespace readers
