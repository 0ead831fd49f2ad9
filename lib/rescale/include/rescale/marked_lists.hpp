#pragma once
// The two F11 lists of a track that grow with it.
//
// A track's root flavor (the record whose ID the header's second long holds)
// is an F16 that names the track's top-level F11 list, or that F11 list
// itself. That list and the F11 list that is its first entry are the marked
// lists: when the track is enlarged, every entry after the first is repeated
// k times, k a whole number chosen from the shrink factor, so that the
// track's sections stay as dense as before.
#include <cstdint>
#include <optional>
#include <span>

#include "writers/lengthened_lists.hpp"

namespace rescale {

struct MarkedLists {
  std::optional<std::int32_t> first;   // the top-level list
  std::optional<std::int32_t> second;  // its first entry
  bool Has(std::int32_t id) const { return first == id || second == id; }
};

// SearchF11 on the original 3DO file, whose IDs count from `record_base`. A root
// that is neither an F16 nor an F11 marks nothing; the second list is marked
// only when the first one is an F11 that has an entry.
MarkedLists SearchF11(std::span<const std::uint8_t> object, std::int32_t record_base);

// k: 1 up to a shrink factor of 1.0 (zero, negative and unordered factors
// included), then the smallest whole number not below the factor (2 up to
// 2.0, 3 up to 3.0, and so on); it saturates far above any count it can
// multiply.
std::int64_t ExpansionFactor(float shrink);

// The lists the N1 writer lengthens for a shrink factor.
writers::LengthenedLists Lengthened(const MarkedLists& marked, float shrink);

}  // namespace rescale
