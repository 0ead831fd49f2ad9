#pragma once
// Starting another program of the toolkit without a shell in between: the
// arguments go to it as they are, so no character of a file name can act as
// an operator.
#include <optional>
#include <string>
#include <vector>

namespace toolkit::platform {

// The running program's file, or empty when unknown.
std::string ProgramPath();
// The folder that holds the running program, or empty when unknown.
std::string ProgramDirectory();

// Finds `name` beside the running program first, then on PATH. Empty when
// it is in neither.
std::string FindProgram(const std::string& name);

// Runs the program with the arguments and waits for it. Its exit status, or
// nothing when it could not be started (not found, not runnable) or did not
// end normally.
std::optional<int> RunProgram(const std::string& name, const std::vector<std::string>& args);

}  // namespace toolkit::platform
