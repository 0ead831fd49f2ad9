#pragma once
// N1 objects carry no signature: any file that does not begin with another
// variant's tag is read as N1, and random bytes, an empty file or an object
// cut short convert without a stop. What the header says of the file is
// checked against what the file holds, and every mismatch is a warning: the
// conversion itself runs as it always does.
#include "binary/binary_reader.hpp"
#include "console/warnings.hpp"

namespace unshape {

// Adds a warning when the file is empty, shorter than its header, when the
// record area the first long gives is not what the file holds after the
// header, or when the last flavor that the second long names lies outside
// that area or not on a flavor code. An object as reshape writes it gets
// none.
void CheckN1Header(const toolkit::BinaryReader& input, toolkit::Warnings& warnings);

}  // namespace unshape
