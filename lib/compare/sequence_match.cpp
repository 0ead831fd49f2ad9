/*
 * Pairs equal elements of two sequences of 64-bit fingerprints, giving index pairs that ascend on
 * both sides. Range strips the equal elements at both ends and hands the rest to Middle, which
 * splits it at elements found once on each side and sends the gaps back to Range. Where no such
 * split is possible, Myers searches for a short edit path and Back reads the matches from it. All
 * append to one shared output, so parts must be handled from left to right.
 */
#include "compare/sequence_match.hpp"

#include <algorithm>

namespace compare {
namespace {

class Matcher {
 public:
  Matcher(std::span<const std::uint64_t> a, std::span<const std::uint64_t> b,
          std::vector<Match>& out)
      : a_(a), b_(b), out_(out), budget_(16 * (std::int64_t{1} + a.size() + b.size()) + 4096) {}

  // Matches a[a0, a1) with b[b0, b1), appending in order.
  void Range(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1, int depth) {
    while (a0 < a1 && b0 < b1 && a_[a0] == b_[b0])
      out_.push_back({a0++, b0++});
    std::uint32_t ea = a1, eb = b1;
    while (ea > a0 && eb > b0 && a_[ea - 1] == b_[eb - 1]) {
      --ea;
      --eb;
    }
    // With one side used up, the rest of the other has no partner, so Myers gets two non-empty
    // parts.
    if (a0 < ea && b0 < eb) Middle(a0, ea, b0, eb, depth);
    for (; ea < a1; ++ea, ++eb)
      out_.push_back({ea, eb});
  }

 private:
  // Neither end of the part matches.
  void Middle(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1, int depth) {
    const std::int64_t size = std::int64_t{a1 - a0} + (b1 - b0);
    // Each split sorts its part again: the budget bounds that work over the whole run, the depth
    // bounds the recursion.
    if (depth < 48 && budget_ >= size) {
      budget_ -= size;
      const std::vector<Match> anchors = Anchors(a0, a1, b0, b1);
      if (!anchors.empty()) {
        std::uint32_t pa = a0, pb = b0;
        for (const Match& m : anchors) {
          Range(pa, m.old_index, pb, m.new_index, depth + 1);
          out_.push_back(m);
          pa = m.old_index + 1;
          pb = m.new_index + 1;
        }
        Range(pa, a1, pb, b1, depth + 1);
        return;
      }
    }
    Myers(a0, a1, b0, b1);
  }

  // The elements that stand once on each side, in their longest common order.
  std::vector<Match> Anchors(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0,
                             std::uint32_t b1) const {
    // The places of both sides, old ones first, sorted by fingerprint (and
    // by place among equal ones): four bytes per element.
    const std::uint32_t n = a1 - a0;
    auto fingerprint = [&](std::uint32_t p) { return p < n ? a_[a0 + p] : b_[b0 + p - n]; };
    std::vector<std::uint32_t> all(std::size_t{n} + (b1 - b0));
    for (std::uint32_t p = 0; p < all.size(); ++p)
      all[p] = p;
    // The tie on place puts an old element before its new equal, as the pair test below needs.
    std::sort(all.begin(), all.end(), [&](std::uint32_t x, std::uint32_t y) {
      const std::uint64_t fx = fingerprint(x), fy = fingerprint(y);
      return fx != fy ? fx < fy : x < y;
    });
    std::vector<Match> unique;
    for (std::size_t k = 0; k < all.size();) {
      std::size_t end = k + 1;
      while (end < all.size() && fingerprint(all[end]) == fingerprint(all[k]))
        ++end;
      // With n = 3, a group at places 1 and 4 gives old a0 + 1 and new b0 + 1; two places below 3
      // are a repeat on the old side.
      if (end - k == 2 && all[k] < n && all[k + 1] >= n)
        unique.push_back({a0 + all[k], b0 + all[k + 1] - n});
      k = end;
    }
    all = {};
    // LongestChain compares new places only, so its input must already ascend by old place.
    std::sort(unique.begin(), unique.end(),
              [](const Match& x, const Match& y) { return x.old_index < y.old_index; });
    return LongestChain(unique);
  }

  // The longest subsequence whose new places ascend (patience sorting).
  static std::vector<Match> LongestChain(const std::vector<Match>& m) {
    std::vector<std::uint32_t> tops;  // the last element of the best chain of each length
    std::vector<std::uint32_t> before(m.size());
    for (std::uint32_t k = 0; k < m.size(); ++k) {
      // For new places 4, 1, 3: 1 replaces 4 as the end of length one, 3 extends it, and the chain
      // is 1, 3.
      const auto at =
          std::lower_bound(tops.begin(), tops.end(), m[k].new_index,
                           [&](std::uint32_t t, std::uint32_t v) { return m[t].new_index < v; });
      before[k] = at == tops.begin() ? UINT32_MAX : *(at - 1);
      if (at == tops.end()) {
        tops.push_back(k);
      } else {
        *at = k;
      }
    }
    std::vector<Match> chain;
    for (std::uint32_t k = tops.empty() ? UINT32_MAX : tops.back(); k != UINT32_MAX; k = before[k])
      chain.push_back(m[k]);
    std::reverse(chain.begin(), chain.end());
    return chain;
  }

  // Myers' greedy search for the shortest edit, given up beyond kMyersEdits.
  void Myers(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
    const int n = static_cast<int>(a1 - a0), m = static_cast<int>(b1 - b0);
    const int most = std::min(kMyersEdits, n + m);
    // Diagonals run from -most to most and both neighbours are read, hence a spare slot at each
    // end.
    const int offset = most + 1;
    std::vector<int> v(2 * static_cast<std::size_t>(most) + 3, 0);
    std::vector<std::vector<int>> trace;
    for (int d = 0; d <= most; ++d) {
      // trace[d] is the state before step d, from which Back repeats the choice made below.
      trace.push_back(v);
      for (int k = -d; k <= d; k += 2) {
        // From k + 1 a new element is skipped and x stays; from k - 1 an old one is skipped. Step
        // d writes only diagonals of its own parity, so both neighbours still hold step d - 1.
        int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                    ? v[offset + k + 1]
                    : v[offset + k - 1] + 1;
        int y = x - k;
        while (x < n && y < m && a_[a0 + x] == b_[b0 + y]) {
          ++x;
          ++y;
        }
        v[offset + k] = x;
        if (x >= n && y >= m) {
          Back(trace, offset, d, n, m, a0, b0);
          return;
        }
      }
    }
  }

  void Back(const std::vector<std::vector<int>>& trace, int offset, int d, int x, int y,
            std::uint32_t a0, std::uint32_t b0) {
    std::vector<Match> found;
    for (; d >= 0; --d) {
      const std::vector<int>& v = trace[d];
      const int k = x - y;
      int prev_x = 0, prev_y = 0;
      if (d > 0) {
        // Must stay the same test as in Myers, or the walk leaves the path found.
        const int prev_k =
            (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? k + 1 : k - 1;
        prev_x = v[offset + prev_k];
        prev_y = prev_x - prev_k;
      }
      // The diagonal run that ends at (x, y) starts one edit after the
      // point of step d - 1.
      while (x > prev_x && y > prev_y) {
        --x;
        --y;
        found.push_back({a0 + static_cast<std::uint32_t>(x), b0 + static_cast<std::uint32_t>(y)});
      }
      x = prev_x;
      y = prev_y;
    }
    out_.insert(out_.end(), found.rbegin(), found.rend());
  }

  std::span<const std::uint64_t> a_, b_;
  std::vector<Match>& out_;
  // Elements that may still be sorted for anchors: 1000 on each side start with 36112.
  std::int64_t budget_;
};

}  // namespace

// Indexes are 32-bit and Myers counts in int, so both sides together must stay below 2^31
// elements.
std::vector<Match> MatchSequences(std::span<const std::uint64_t> old_side,
                                  std::span<const std::uint64_t> new_side) {
  std::vector<Match> out;
  Matcher(old_side, new_side, out)
      .Range(0, static_cast<std::uint32_t>(old_side.size()), 0,
             static_cast<std::uint32_t>(new_side.size()), 0);
  return out;
}

}  // namespace compare
