#pragma once
// unshape run in memory: a 3DO file's bytes through readers::Convert into
// two in-memory definition files, with a log-mode screen.
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.hpp"
#include "stop/fatal.hpp"

namespace testing_support {

struct Converted {
  std::string flavor;  // flavor.def after its banner, CR LF line ends
  std::string vertex;  // vertex.def after its banner and type line
  int type = 0;        // the number of the type line
  std::string screen;  // what the screen showed
  std::optional<toolkit::FatalStop> stop;
  std::optional<toolkit::ScreenPlace> error_at;  // see Unshaped::error_at
  std::size_t output_size = 0;                   // both files, banners included
};

Converted ConvertBytes(std::span<const std::uint8_t> bytes, const std::string& name = "obj.3do");

// Random files for the robustness loops: the magic, 8 header bytes, then
// either random bytes or a few sections with random sizes and contents, the
// tags drawn from `tags` (and now and then a wrong one), the PRIM content a
// limit and flavors whose codes are drawn from `codes`. Small numbers
// dominate, so counts, modes and selectors hit the interesting cases.
std::vector<std::uint8_t> RandomTaggedFile(std::mt19937& rng, std::int32_t magic,
                                           std::span<const std::string_view> tags,
                                           std::span<const std::int32_t> codes, int head_bytes);

}  // namespace testing_support
