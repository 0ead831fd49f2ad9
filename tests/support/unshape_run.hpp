#pragma once
// One in-memory unshape conversion, as the program makes it: the two
// definition texts, the screen in its log form, the warnings, and the stop
// if there was one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "stop/fatal.hpp"

namespace testing_support {

struct Unshaped {
  std::string flavor;
  std::string vertex;
  std::string screen;
  std::vector<std::string> warnings;  // without their "Warning: " prefix
  std::optional<toolkit::FatalStop> stop;
  // Where the stop's ERROR goes: the place of the step that was open, or
  // none (at the cursor).
  std::optional<toolkit::ScreenPlace> error_at;
};

Unshaped UnshapeBytes(const std::vector<std::uint8_t>& bytes, const std::string& name = "car.3do");

// The banner lines of the two files, as unshape writes them (CR LF ends).
std::string FlavorBanner();
std::string VertexBanner(int type);

}  // namespace testing_support
