#pragma once
// A small deterministic random source for the benchmark inputs. The same
// seed gives the same bytes on every platform and with every standard
// library (the standard distributions do not promise that).
#include <cstdint>

namespace bench {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1 (n > 0).
  std::uint32_t Below(std::uint32_t n) {
    return static_cast<std::uint32_t>(((Next() >> 32) * n) >> 32);
  }
  // lo .. hi, both included.
  std::int64_t Between(std::int64_t lo, std::int64_t hi) {
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<std::int64_t>(Next() % span);
  }
  bool Percent(unsigned p) { return Below(100) < p; }

  // A plain field value as objects hold them: mostly short numbers, some of
  // every width up to +-limit, so every column width of the text is used.
  std::int32_t Value(std::int32_t limit) {
    const unsigned kind = Below(100);
    if (kind < 45) return static_cast<std::int32_t>(Between(-999, 9999));
    if (kind < 80) return static_cast<std::int32_t>(Between(-999999, 9999999));
    return static_cast<std::int32_t>(Between(-std::int64_t{limit}, limit));
  }
  std::int16_t Int16() { return static_cast<std::int16_t>(Between(-32767, 32767)); }

 private:
  std::uint64_t state_;
};

// Picks an index by weight.
template <std::size_t N>
std::size_t PickWeighted(Rng& rng, const unsigned (&weights)[N]) {
  unsigned total = 0;
  for (const auto w : weights)
    total += w;
  unsigned r = rng.Below(total);
  for (std::size_t i = 0; i < N; ++i) {
    if (r < weights[i]) return i;
    r -= weights[i];
  }
  return N - 1;
}

}  // namespace bench
