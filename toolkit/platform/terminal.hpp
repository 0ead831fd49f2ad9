#pragma once
// The console: is standard output a terminal, and can it take UTF-8 text and
// ANSI cursor sequences.
namespace toolkit::platform {

// Sets the console up for UTF-8 output and escape sequences (Windows) and
// tells whether standard output is a terminal.
bool PrepareConsole();

}  // namespace toolkit::platform
