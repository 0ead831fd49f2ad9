#pragma once
// What the table of the tagged readers' tests (N2 and GP) knows of each
// variant: its magic and tags, what its random and large files are made of,
// and its sample with the run of unshape on it, whole and damaged. Each
// variant's row is made beside its file builder (GPVariant in
// unshape_gp_test.cpp, N2Variant in unshape_n2_test.cpp).
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "readers/conversion.hpp"

namespace testing_support {

struct TaggedVariant {
  std::int32_t magic = 0;
  std::vector<std::string_view> tags;
  int head_bytes = 0;  // bytes of a random file's head (RandomTaggedFile)
  // Random files of RandomTaggedFile: their seed and flavor codes.
  std::uint32_t random_seed = 0;
  std::vector<std::int32_t> random_codes;
  // The tables made aside: random files of these codes from the seed, and a
  // large object made with what the seed gives after them.
  std::uint32_t aside_seed = 0;
  std::vector<std::int32_t> aside_codes;
  std::function<std::vector<std::uint8_t>(std::mt19937&)> large;
  void (*process)(readers::Conversion&) = nullptr;
  // The sample (samples/<sample_name>) and the run of unshape on it.
  std::string sample_name;
  std::vector<std::uint8_t> sample;
  std::string done_screen;     // the screen of the run, from "Processing"
  std::string flavor, vertex;  // the sample's texts, CR LF
  std::string type_line;       // vertex.def's TYP line
  // The sample damaged: its name, the damage, the arguments of the run with
  // --partial, its screen and what flavor.def then ends with.
  std::string damaged_name;
  std::function<void(std::vector<std::uint8_t>&)> damage;
  std::vector<std::string> partial_args;
  std::string partial_screen;
  std::string kept_tail;
};

TaggedVariant GPVariant();
TaggedVariant N2Variant();

}  // namespace testing_support
