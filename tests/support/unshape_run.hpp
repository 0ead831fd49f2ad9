#pragma once
// One in-memory unshape conversion: the two definition texts, the screen in
// its log form, and the stop if there was one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/fatal.hpp"

namespace testing_support {

struct Unshaped {
  std::string flavor;
  std::string vertex;
  std::string screen;
  std::optional<toolkit::FatalStop> stop;
};

Unshaped UnshapeBytes(const std::vector<std::uint8_t>& bytes, const std::string& name = "car.3do");

// The banner lines of the two files, as unshape writes them (CR LF ends).
std::string FlavorBanner();
std::string VertexBanner(int type);

}  // namespace testing_support
