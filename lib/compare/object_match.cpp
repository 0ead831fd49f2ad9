#include "compare/object_match.hpp"

#include <algorithm>

#include "compare/fingerprint.hpp"
#include "compare/sequence_match.hpp"

namespace compare {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// A stretch of a section that the sequence match left unmatched.
struct Gap {
  std::uint32_t old_begin, old_end, new_begin, new_end;
};
// A section as matched pairs and gaps in order.
struct Item {
  bool gap;
  Match pair;  // global record indexes
  Gap stretch;
};

// For each record, the records whose references name it (built only when a
// pair is undone).
struct Referrers {
  std::vector<std::uint32_t> begin;
  std::vector<std::uint32_t> from;

  explicit Referrers(const ObjectRecords& o) : begin(o.records.size() + 1, 0) {
    for (const std::uint32_t t : o.refs) {
      if (NamesRecord(t)) ++begin[t + 1];
    }
    for (std::size_t i = 1; i < begin.size(); ++i)
      begin[i] += begin[i - 1];
    from.resize(begin.back());
    std::vector<std::uint32_t> next(begin.begin(), begin.end() - 1);
    for (std::uint32_t i = 0; i < o.records.size(); ++i) {
      for (std::uint32_t k = o.records[i].refs_begin; k < o.RefsEnd(i); ++k) {
        const std::uint32_t t = o.refs[k];
        if (NamesRecord(t)) from[next[t]++] = i;
      }
    }
  }
};

class Matching {
 public:
  Matching(const ObjectRecords& a, const ObjectRecords& b)
      : a_(a),
        b_(b),
        pair_old_(a.records.size(), kNone),
        pair_new_(b.records.size(), kNone),
        moved_old_(a.records.size(), false),
        equal_old_(a.records.size(), false) {}

  ObjectMatch Run() {
    std::vector<std::vector<Item>> sections(a_.SectionCount());
    for (std::size_t s = 0; s < sections.size(); ++s)
      sections[s] = MatchSection(s);
    PairMoved(sections);
    for (auto& items : sections) {
      for (const Item& item : items) {
        if (item.gap) PairInPlace(item.stretch);
      }
    }
    CheckPairs();
    ObjectMatch result;
    for (const auto& items : sections)
      result.sections.push_back(Steps(items));
    return result;
  }

 private:
  void Pair(std::uint32_t i, std::uint32_t j) {
    pair_old_[i] = j;
    pair_new_[j] = i;
  }

  std::vector<Item> MatchSection(std::size_t s) {
    const std::uint32_t oa = a_.section_begin[s], ob = a_.section_end[s];
    const std::uint32_t na = b_.section_begin[s], nb = b_.section_end[s];
    std::vector<Item> items;
    const auto matches = Matched(true, oa, ob, na, nb);
    std::uint32_t i = oa, j = na;
    auto gap = [&](std::uint32_t i_end, std::uint32_t j_end) {
      if (i == i_end && j == j_end) return;
      // Within the gap, by the records' own fields.
      std::uint32_t gi = i, gj = j;
      if (i < i_end && j < j_end) {
        for (const Match& m : Matched(false, i, i_end, j, j_end)) {
          if (gi < m.old_index || gj < m.new_index)
            items.push_back({true, {}, {gi, m.old_index, gj, m.new_index}});
          items.push_back({false, m, {}});
          Pair(m.old_index, m.new_index);
          gi = m.old_index + 1;
          gj = m.new_index + 1;
        }
      }
      if (gi < i_end || gj < j_end) items.push_back({true, {}, {gi, i_end, gj, j_end}});
      i = i_end;
      j = j_end;
    };
    for (const Match& m : matches) {
      gap(m.old_index, m.new_index);
      items.push_back({false, m, {}});
      Pair(m.old_index, m.new_index);
      i = m.old_index + 1;
      j = m.new_index + 1;
    }
    gap(ob, nb);
    return items;
  }

  // MatchSequences over the linked fingerprints or the contents of two
  // ranges, with global indexes.
  std::vector<Match> Matched(bool linked, std::uint32_t oa, std::uint32_t ob, std::uint32_t na,
                             std::uint32_t nb) const {
    std::vector<std::uint64_t> x(ob - oa), y(nb - na);
    for (std::uint32_t k = oa; k < ob; ++k)
      x[k - oa] = linked ? a_.Linked(k) : a_.records[k].content;
    for (std::uint32_t k = na; k < nb; ++k)
      y[k - na] = linked ? b_.Linked(k) : b_.records[k].content;
    auto m = MatchSequences(x, y);
    for (Match& p : m) {
      p.old_index += oa;
      p.new_index += na;
    }
    return m;
  }

  // Records left in the gaps with the same fingerprint once on each side.
  // A record moves only within its section: the sections are sorted one at
  // a time, in a list made to the size of the largest, so that the list
  // stays 16 bytes per record left of one section.
  void PairMoved(const std::vector<std::vector<Item>>& sections) {
    // The fingerprint and the record, new ones with the top bit set.
    struct Left {
      std::uint64_t fingerprint;
      std::uint32_t at;
      bool operator<(const Left& o) const {
        return fingerprint != o.fingerprint ? fingerprint < o.fingerprint : at < o.at;
      }
    };
    constexpr std::uint32_t kNewSide = 0x80000000u;
    std::size_t most = 0;
    for (const auto& items : sections) {
      std::size_t count = 0;
      for (const Item& item : items) {
        if (item.gap)
          count += std::size_t{item.stretch.old_end - item.stretch.old_begin} +
                   (item.stretch.new_end - item.stretch.new_begin);
      }
      most = std::max(most, count);
    }
    std::vector<Left> left;
    left.reserve(most);
    for (const auto& items : sections) {
      left.clear();
      for (const Item& item : items) {
        if (!item.gap) continue;
        for (std::uint32_t i = item.stretch.old_begin; i < item.stretch.old_end; ++i)
          left.push_back({a_.Linked(i), i});
        for (std::uint32_t j = item.stretch.new_begin; j < item.stretch.new_end; ++j)
          left.push_back({b_.Linked(j), kNewSide | j});
      }
      std::sort(left.begin(), left.end());
      for (std::size_t k = 0; k < left.size();) {
        std::size_t end = k + 1;
        while (end < left.size() && left[end].fingerprint == left[k].fingerprint)
          ++end;
        if (end - k == 2 && left[k].at < kNewSide && left[k + 1].at >= kNewSide) {
          Pair(left[k].at, left[k + 1].at - kNewSide);
          moved_old_[left[k].at] = true;
        }
        k = end;
      }
    }
  }

  // What is left of a gap, kind by kind in order: records changed in place.
  void PairInPlace(const Gap& g) {
    std::vector<std::pair<std::uint16_t, std::uint32_t>> olds, news;
    for (std::uint32_t i = g.old_begin; i < g.old_end; ++i) {
      if (pair_old_[i] == kNone) olds.emplace_back(a_.records[i].kind, i);
    }
    for (std::uint32_t j = g.new_begin; j < g.new_end; ++j) {
      if (pair_new_[j] == kNone) news.emplace_back(b_.records[j].kind, j);
    }
    if (olds.empty() || news.empty()) return;
    std::sort(olds.begin(), olds.end());
    std::sort(news.begin(), news.end());
    for (std::size_t x = 0, y = 0; x < olds.size() && y < news.size();) {
      if (olds[x].first < news[y].first) {
        ++x;
      } else if (news[y].first < olds[x].first) {
        ++y;
      } else {
        Pair(olds[x++].second, news[y++].second);
      }
    }
  }

  // Both records of pair (i, pair_old_[i]) hold the same fields and name
  // paired records.
  bool Equal(std::uint32_t i) const {
    const std::uint32_t j = pair_old_[i];
    const Record& r = a_.records[i];
    const Record& q = b_.records[j];
    if (r.content != q.content || r.kind != q.kind) return false;
    const std::uint32_t ra = r.refs_begin, re = a_.RefsEnd(i);
    const std::uint32_t qa = q.refs_begin, qe = b_.RefsEnd(j);
    if (re - ra != qe - qa) return false;
    for (std::uint32_t k = 0; k < re - ra; ++k) {
      const std::uint32_t t = a_.refs[ra + k], u = b_.refs[qa + k];
      if (NamesRecord(t) != NamesRecord(u)) return false;
      if (NamesRecord(t) ? pair_old_[t] != u : a_.RefId(t) != b_.RefId(u)) return false;
    }
    return true;
  }

  void CheckPairs() {
    std::vector<std::uint32_t> undo;
    for (std::uint32_t i = 0; i < pair_old_.size(); ++i) {
      if (pair_old_[i] == kNone) continue;
      equal_old_[i] = Equal(i);
      if (!equal_old_[i] && moved_old_[i]) undo.push_back(i);
    }
    if (undo.empty()) return;
    // Undoing a pair can make the pairs that name it unequal, and a moved
    // one of those is undone in turn.
    const Referrers old_referrers(a_), new_referrers(b_);
    std::vector<std::uint32_t> recheck;
    while (!undo.empty()) {
      const std::uint32_t i = undo.back();
      undo.pop_back();
      const std::uint32_t j = pair_old_[i];
      if (j == kNone) continue;
      pair_old_[i] = kNone;
      pair_new_[j] = kNone;
      moved_old_[i] = false;
      equal_old_[i] = false;
      for (std::uint32_t k = old_referrers.begin[i]; k < old_referrers.begin[i + 1]; ++k)
        recheck.push_back(old_referrers.from[k]);
      for (std::uint32_t k = new_referrers.begin[j]; k < new_referrers.begin[j + 1]; ++k) {
        if (const std::uint32_t r = pair_new_[new_referrers.from[k]]; r != kNone)
          recheck.push_back(r);
      }
      for (const std::uint32_t r : recheck) {
        if (pair_old_[r] == kNone || !equal_old_[r]) continue;
        equal_old_[r] = Equal(r);
        if (!equal_old_[r] && moved_old_[r]) undo.push_back(r);
      }
      recheck.clear();
    }
  }

  std::vector<Step> Steps(const std::vector<Item>& items) const {
    // One step per pair and per record of a gap, in a list of that size.
    std::size_t count = 0;
    for (const Item& item : items) {
      count += item.gap ? std::size_t{item.stretch.old_end - item.stretch.old_begin} +
                              (item.stretch.new_end - item.stretch.new_begin)
                        : 1;
    }
    std::vector<Step> steps;
    steps.reserve(count);
    for (const Item& item : items) {
      if (!item.gap) {
        const std::uint32_t i = item.pair.old_index;
        // An undone pair cannot be one of the sequence's: only moved
        // pairs are undone.
        steps.push_back({equal_old_[i] ? Step::Kind::Same : Step::Kind::Changed, false, true, i,
                         item.pair.new_index});
        continue;
      }
      for (std::uint32_t i = item.stretch.old_begin; i < item.stretch.old_end; ++i)
        steps.push_back({Step::Kind::Old, moved_old_[i], pair_old_[i] != kNone, i, 0});
      for (std::uint32_t j = item.stretch.new_begin; j < item.stretch.new_end; ++j) {
        const std::uint32_t i = pair_new_[j];
        steps.push_back({Step::Kind::New, i != kNone && moved_old_[i], i != kNone, 0, j});
      }
    }
    return steps;
  }

  const ObjectRecords& a_;
  const ObjectRecords& b_;
  std::vector<std::uint32_t> pair_old_, pair_new_;
  std::vector<bool> moved_old_, equal_old_;
};

}  // namespace

bool ObjectMatch::Differ() const {
  for (const auto& steps : sections) {
    for (const Step& step : steps) {
      if (step.kind != Step::Kind::Same) return true;
    }
  }
  return false;
}

ObjectMatch MatchObjects(const ObjectRecords& old_object, const ObjectRecords& new_object) {
  return Matching(old_object, new_object).Run();
}

}  // namespace compare
