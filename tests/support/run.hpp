#pragma once
// End-to-end runs of the built programs in a temporary folder.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace testing_support {

struct RunResult {
  int status = -1;     // exit status, or -1 when it did not exit normally
  std::string output;  // standard output and standard error together
};

// The programs under test are the ones in build/bin. Two variables point
// the end-to-end tests at another build instead, a Windows one under wine:
//   SHAPEKIT_TEST_BIN_DIR  the folder of the programs (name or name.exe)
//   SHAPEKIT_TEST_RUNNER   the program that starts them (/usr/bin/wine; a
//                          full path, as a test may change PATH)
// The output of a program started by the runner has its CR LF line ends
// read as LF.

// The path of a built program: a name in the programs' folder, or a path;
// either with .exe added when only that file exists.
std::string ProgramPath(const std::string& name);
// What starts it: the runner, if any, then the program's path.
std::vector<std::string> ProgramCommand(const std::string& name);
// True when the programs under test are another build started through a
// runner: a shell script cannot stand in for one of its programs.
bool ForeignPrograms();

// The first of the names that PATH has as an executable program, as a
// path, or empty when none is installed.
std::string FindOnPath(std::initializer_list<const char*> names);

// Runs the program with the arguments in `dir`, standard input empty,
// standard output a pipe (so the screen is in its log form).
RunResult RunIn(const std::filesystem::path& dir, const std::string& program,
                const std::vector<std::string>& args);

// A run with standard output and standard error kept apart.
struct SplitRunResult {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// As RunIn, with standard output and standard error two pipes; each entry
// of `env` changes the environment as for RunCommand.
SplitRunResult RunSplitIn(const std::filesystem::path& dir, const std::string& program,
                          const std::vector<std::string>& args,
                          const std::vector<std::string>& env = {});

// Runs argv[0] (a path, or a name looked up on PATH) with the rest of argv as
// its arguments, in `dir`, the same way. Each entry of `env` changes the
// environment: "NAME=value" sets a variable, "NAME" alone removes it.
RunResult RunCommand(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                     const std::vector<std::string>& env = {});

}  // namespace testing_support
