#pragma once
// What a fuzz target does with a broken property: say which, then abort, so
// that the fuzzer keeps the input as a crash and the run fails.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

inline void Require(const std::string& failure) {
  if (failure.empty()) return;
  std::fprintf(stderr, "PROPERTY FAILURE: %s\n", failure.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzzing
