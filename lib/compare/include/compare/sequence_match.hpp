#pragma once
// The longest run of equal elements two sequences of fingerprints share, in
// order, found in near-linear time:
// - the common start and end are matched first;
// - in between, the elements that stand exactly once on each side are the
//   anchors; the longest chain of anchors in the same order on both sides
//   (patience sorting, n log n) is matched, and the parts between anchors
//   are matched the same way;
// - a part without such anchors is matched by Myers' algorithm, as long as
//   it differs in a few elements only (kMyersEdits); otherwise it is left
//   unmatched as a whole.
// The work is bounded: after a budget proportional to the two lengths the
// parts left are matched by Myers' bounded search only, so two wholly
// different sequences end in a time linear in their length.
#include <cstdint>
#include <span>
#include <vector>

namespace compare {

struct Match {
  std::uint32_t old_index;
  std::uint32_t new_index;
};

inline constexpr int kMyersEdits = 64;

// The matched pairs, ascending on both sides; indexes count from the start
// of each span.
std::vector<Match> MatchSequences(std::span<const std::uint64_t> old_side,
                                  std::span<const std::uint64_t> new_side);

}  // namespace compare
