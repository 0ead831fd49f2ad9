#pragma once
// The arguments a program was started with, as UTF-8 on every system.
#include <string>
#include <vector>

namespace toolkit::platform {

// The arguments after the program name. On Windows they are taken from the
// wide command line, so that names in any script survive whatever the
// console's code page is; elsewhere argv already holds the bytes as typed.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace toolkit::platform
