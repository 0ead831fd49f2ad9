#pragma once
// trackfit's round trip of one 3DO object in memory: the marked lists found
// in the original, the reading half with both factors, the writing half
// with an in-memory ID table.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/fatal.hpp"

namespace testing_support {

struct Rescaled {
  std::vector<std::uint8_t> object;
  std::string screen;
  std::string kept;  // the "Kept without rescaling: ..." line, or empty
  std::optional<toolkit::FatalStop> stop;
};

Rescaled Rescale(const std::vector<std::uint8_t>& in, float shrink, float elevation);

}  // namespace testing_support
