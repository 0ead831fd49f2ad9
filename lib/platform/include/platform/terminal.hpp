#pragma once
// The console: is standard output a terminal that takes the cursor
// sequences, and writing UTF-8 text to it.
#include <cstdio>
#include <string_view>

namespace toolkit::platform {

// Tells whether standard output is a terminal, which then takes the
// screen's cursor sequences (ESC[2J, ESC[H, ESC[row;colH) through WriteText.
// On Windows it also switches the console's output code page to UTF-8 and
// puts it back as it was when the program ends.
bool PrepareConsole();

// Writes UTF-8 text to `file` and flushes it. A Windows console gets the
// text as UTF-16 through the console itself (the C runtime's byte stream
// would be read in the console's code page, which turns box-drawing
// characters into other letters), and the screen's cursor sequences are
// done with the console's own calls, so that every Windows console shows
// the screen, whether or not it interprets escape sequences.
void WriteText(std::FILE* file, std::string_view text);

}  // namespace toolkit::platform
