#pragma once
// Exact printf-compatible number fields for the definition files, built on
// std::to_chars: "%12ld" is AppendNumber(out, v, 12).
#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

// v right-aligned in `width` columns, blank-filled (a longer number widens
// the field), like printf("%*lld", width, v).
void AppendNumber(std::string& out, std::int64_t v, int width);

// A number field of a definition-file line. Where the number fills its whole
// width and the text before it is not a blank, one blank goes first, so that
// the field still reads back as a word of its own; otherwise exactly
// AppendNumber.
void AppendField(std::string& out, std::int64_t v, int width);

// s right-aligned in `width` columns (a longer text is kept whole), like "%*s".
void AppendPadded(std::string& out, std::string_view s, int width);

}  // namespace toolkit
