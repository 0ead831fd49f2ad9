#pragma once
// A PNG file decoded to RGB pixels, enough for screenshots: 8 bits per
// channel, RGB or RGBA, not interlaced. The zlib stream is inflated here, so
// the tests need no image library.
#include <cstdint>
#include <span>
#include <vector>

namespace testing_support {

struct Rgb {
  std::uint8_t r, g, b;
};

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row after row; alpha, if any, is dropped
  const Rgb& At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Throws std::runtime_error for a file it cannot decode.
PngImage DecodePng(std::span<const std::uint8_t> file);

// The raw inflate of a deflate stream (no zlib header).
std::vector<std::uint8_t> Inflate(std::span<const std::uint8_t> deflated);

}  // namespace testing_support
