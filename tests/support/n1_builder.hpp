#pragma once
// Assembles an N1 object in a test: records are appended to the record area
// and each Add returns the record's ID (its offset from the record base).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/fixture.hpp"

namespace testing_support {

class N1Builder {
 public:
  N1Builder(std::initializer_list<std::int32_t> counts = {0, 0, 0},
            std::vector<std::string> names = {})
      : counts_(counts), names_(std::move(names)) {}

  std::int32_t Zero() { return Add(Bytes().L(0)); }
  std::int32_t V01(std::int32_t x, std::int32_t y, std::int32_t z) {
    return Add(Bytes().Ls({0, x, y, z, 0}));
  }
  std::int32_t V02(std::int32_t x, std::int32_t y, std::int32_t z, std::int16_t a, std::int16_t b) {
    return Add(Bytes().Ls({0, x, y, z}).I(a).I(b));
  }
  // A flavor: the code 0x80000000 + n and its fields.
  std::int32_t Flavor(int n, std::initializer_list<std::int64_t> fields) {
    return Add(Bytes().L(0x80000000LL + n).Ls(fields));
  }
  std::int32_t Add(const Bytes& bytes) {
    const auto id = static_cast<std::int32_t>(area_.size());
    area_.insert(area_.end(), bytes.bytes().begin(), bytes.bytes().end());
    return id;
  }
  std::vector<std::uint8_t> Build(std::int32_t root = 0) const {
    Bytes b;
    b.L(static_cast<std::int64_t>(area_.size())).L(root);
    for (auto c : counts_)
      b.L(c);
    for (const auto& n : names_)
      b.Name8(n);
    std::vector<std::uint8_t> out = b.bytes();
    out.insert(out.end(), area_.begin(), area_.end());
    return out;
  }

 private:
  std::vector<std::int32_t> counts_;
  std::vector<std::string> names_;
  std::vector<std::uint8_t> area_;
};

}  // namespace testing_support
