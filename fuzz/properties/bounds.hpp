#pragma once
// How much output an input may give.
#include <cstddef>

namespace fuzzing {

// unshape: the most text per input byte is a list entry of 4 bytes that
// names a vertex record of its own: a 12-column field in flavor.def and a
// V02 line of 78 characters in vertex.def, about 23 bytes per input byte.
// The banners and type lines add a fixed amount.
inline std::size_t TextBound(std::size_t input) {
  return 24 * input + 4096;
}

// reshape: the most bytes per text byte is a one-letter FIL word and its
// blank, which give an 8-byte name field; the header adds a fixed amount.
inline std::size_t ObjectBound(std::size_t text) {
  return 4 * text + 256;
}

}  // namespace fuzzing
