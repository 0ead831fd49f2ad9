#pragma once
// A small N1 object for the picture's tests: a flat rectangle 200 x 100 at
// z 0 (one F01 of four corners), a pole from z 0 to 40 standing in it (an
// F01 of two corners, seen end-on from above), and a vertex that no edge
// reaches (an F01 of one corner). x and y can be scaled by xy_percent and z
// by z_percent, as a rescaled track would be.
#include <cstdint>
#include <vector>

#include "support/n1_builder.hpp"

namespace testing_support {

inline std::vector<std::uint8_t> PlateObject(int xy_percent = 100, int z_percent = 100) {
  const auto xy = [&](std::int32_t v) { return v * xy_percent / 100; };
  const auto z = [&](std::int32_t v) { return v * z_percent / 100; };
  N1Builder o;
  o.Zero();
  const auto a = o.V01(xy(0), xy(0), z(0)), b = o.V01(xy(200), xy(0), z(0));
  const auto c = o.V01(xy(200), xy(100), z(0)), d = o.V01(xy(0), xy(100), z(0));
  const auto p = o.V01(xy(100), xy(50), z(0)), q = o.V01(xy(100), xy(50), z(40));
  const auto lone = o.V01(xy(50), xy(25), z(20));
  o.Flavor(1, {0, 3, a, b, c, d});
  o.Flavor(1, {0, 1, p, q});
  o.Flavor(1, {0, 0, lone});
  return o.Build();
}

}  // namespace testing_support
