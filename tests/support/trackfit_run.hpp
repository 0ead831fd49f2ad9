#pragma once
// trackfit's rescaling of one 3DO object in memory, as the program does it:
// the marked lists found in the original, the reading half into the model
// with both factors, the direct build with an in-memory ID table. Each run
// is also checked against the round trip through the definition text
// (fuzzing::CompareTrackfitBuilds): a difference fails the test.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stop/fatal.hpp"

namespace testing_support {

struct Rescaled {
  std::vector<std::uint8_t> object;
  std::string screen;
  std::string kept;  // the "Kept without rescaling: ..." line, or empty
  std::optional<toolkit::FatalStop> stop;
};

Rescaled Rescale(const std::vector<std::uint8_t>& in, float shrink, float elevation);

}  // namespace testing_support
