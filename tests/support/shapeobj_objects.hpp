#pragma once
// Objects for the OBJ tests.
#include <cstdint>
#include <vector>

#include "support/n1_builder.hpp"

namespace testing_support {

// Every way a polygon reaches the OBJ file: F01 and F02 polygons of three
// corners, two (a line) and one (a point), and one whose only corner names
// an empty record (no face); coordinates at both ends of 32 bits.
//   IDs: V01 4, 24, 44; V02 64, 84; F00 104; F11 108; F01 120, 164, 184;
//   F02 144, 200.
inline std::vector<std::uint8_t> EveryFaceObject() {
  N1Builder o;
  o.Zero();
  const auto a = o.V01(1, 2, 3);
  const auto b = o.V01(-5, -2147483647 - 1, 2147483647);
  const auto c = o.V01(10, 20, 30);
  const auto d = o.V02(7, 8, 9, 1, 2);
  const auto e = o.V02(0, 0, 0, 3, 4);
  const auto z = o.Zero();
  o.Flavor(11, {1, z});
  o.Flavor(1, {0, 2, a, b, c});
  o.Flavor(2, {0, 0, 0, d});
  o.Flavor(1, {0, 1, c, a});
  o.Flavor(1, {0, 0, z});
  o.Flavor(2, {0, 0, 1, d, e});
  return o.Build();
}

// F01 and F02 polygons of every size from 1 to `largest` corners, each on
// vertices of its own at distinct places (so that a reader that merges equal
// places still counts every vertex).
inline std::vector<std::uint8_t> EverySizeObject(int largest) {
  N1Builder o;
  o.Zero();
  std::vector<std::int64_t> flavors[2];
  int place = 0;
  for (int kind = 0; kind < 2; ++kind) {
    for (int size = 1; size <= largest; ++size) {
      std::vector<std::int64_t> corners;
      for (int i = 0; i < size; ++i, ++place) {
        const std::int32_t x = place * 10, y = (place % 7) * 100, z = size;
        corners.push_back(kind == 0 ? o.V01(x, y, z) : o.V02(x, y, z, 0, 0));
      }
      auto& f = flavors[kind];
      f.push_back(kind == 0 ? 1 : 2);
      f.push_back(size);
      f.insert(f.end(), corners.begin(), corners.end());
    }
  }
  // Flavors after every vertex: code, (F02: one more value,) count, corners.
  for (int kind = 0; kind < 2; ++kind) {
    const auto& f = flavors[kind];
    for (std::size_t i = 0; i < f.size();) {
      const int size = static_cast<int>(f[i + 1]);
      Bytes b;
      b.L(0x80000000LL + f[i]).L(0);
      if (kind == 1) b.L(0);
      b.L(size - 1);
      for (int k = 0; k < size; ++k)
        b.L(f[i + 2 + static_cast<std::size_t>(k)]);
      o.Add(b);
      i += 2 + static_cast<std::size_t>(size);
    }
  }
  return o.Build();
}

}  // namespace testing_support
