#pragma once
// A 64-bit fingerprint built word by word (the mixing of MurmurHash3's
// 64-bit finaliser): two records with different fields get different
// fingerprints but for a chance of about one in 2^64 per pair.
#include <bit>
#include <cstdint>
#include <string_view>

namespace compare {

inline std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  v *= 0x87C37B91114253D5ull;
  v = std::rotl(v, 31);
  v *= 0x4CF5AD432745937Full;
  h ^= v;
  return std::rotl(h, 27) * 5 + 0x52DCE729ull;
}

inline std::uint64_t Finish(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

inline std::uint64_t MixText(std::uint64_t h, std::string_view text) {
  for (const char ch : text)
    h = Mix(h, static_cast<unsigned char>(ch));
  return Mix(h, text.size());
}

}  // namespace compare
