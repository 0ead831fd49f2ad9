#pragma once
// The console: is standard output a terminal that takes the cursor
// sequences, and writing UTF-8 text to it.
#include <cstdio>
#include <string_view>

namespace toolkit::platform {

// Tells whether standard output is a terminal that takes the cursor
// sequences. On Windows it also switches the console to UTF-8 output and
// escape sequences, and puts both back as they were when the program ends.
bool PrepareConsole();

// Writes UTF-8 text to `file` and flushes it. A Windows console gets the
// text as UTF-16 through the console itself: the C runtime's byte stream
// would be read in the console's code page, which turns box-drawing
// characters into other letters and may swallow escape sequences.
void WriteText(std::FILE* file, std::string_view text);

}  // namespace toolkit::platform
