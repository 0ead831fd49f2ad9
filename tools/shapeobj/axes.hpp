#pragma once
// How the object's axes meet OBJ's. The object has its ground plane in x and
// y and its height in z; OBJ files are y up (every editor's default import
// turns OBJ's y into its own up axis). So the height goes to OBJ's y, and
// the object's y to OBJ's -z: a quarter turn about x, which keeps the
// handedness, so nothing is mirrored and faces keep their winding.
//
//   OBJ x = x,   OBJ y = z,   OBJ z = -y
#include <array>
#include <cstdint>

namespace shapeobj {

// 64 bits: -y of -2147483648 does not fit 32.
inline std::array<std::int64_t, 3> ToObj(const std::int32_t (&coord)[3]) {
  return {coord[0], coord[2], -std::int64_t{coord[1]}};
}

// The object's x, y, z of an OBJ point.
inline std::array<double, 3> FromObj(const std::array<double, 3>& obj) {
  return {obj[0], -obj[2], obj[1]};
}

}  // namespace shapeobj
