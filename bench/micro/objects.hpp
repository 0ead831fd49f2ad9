#pragma once
// The inputs the microbenchmarks share, made once: generated objects of
// about 3 MB and the definition texts that unshape makes of them.
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct DefinitionText {
  std::string flavor;
  std::string vertex;
};

// n1: "n1" or "n2".
const std::vector<std::uint8_t>& Object(const std::string& variant);
const DefinitionText& Text(const std::string& variant);

}  // namespace bench
