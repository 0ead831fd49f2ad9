#include "text/word_index.hpp"

#include <algorithm>

namespace toolkit {
using decimal_chars::IsSpace;

int WordIndex::Prepare(std::string_view text, std::size_t begin, std::size_t end,
                       std::size_t split_from) {
  text_ = text;
  begin_ = begin;
  end_ = end;
  far_.clear();
  words_ = 0;
  gap_from_ = gap_to_ = 0;
  parts_.clear();
  // A word takes a character and a separator at least: room for the most
  // there can be is taken once (not initialised), and only what is written
  // of it is touched. The second part's words go behind the most the first
  // part can hold.
  values_.reset(new std::int32_t[end_ / 2 + 3]);
  steps_.reset(new std::uint16_t[end_ / 2 + 3]);
  std::size_t cut = end_;
  if (end_ >= split_from) {
    cut = end_ / 2;
    while (cut < end_ && !IsSpace(text_[cut]))
      ++cut;
  }
  parts_.push_back({begin_, cut, 0, 0, 0, 0, {}});
  if (cut < end_) parts_.push_back({cut, end_, (cut + 1) / 2 + 1, 0, 0, 0, {}});
  return static_cast<int>(parts_.size());
}

void WordIndex::FindPart(int which) {
  Part& part = parts_[static_cast<std::size_t>(which)];
  const char* const text = text_.data();
  std::size_t n = part.first;
  // A part's first word follows the end of the part before's last one,
  // which only Join knows: its step is written there.
  std::size_t before = part.from;
  for (std::size_t i = word_scan::SkipSpace(text, part.from, end_); i < part.to;
       i = word_scan::SkipSpace(text, i, end_)) {
    std::int64_t v;
    std::size_t after;
    std::int32_t value = kReadTheWord;
    if (word_scan::NumberAt(text, i, end_, kReadTheWord + 1LL, 2147483647LL, v, after)) {
      value = static_cast<std::int32_t>(v);
    } else {
      after = decimal_chars::WordEnd(text, i, end_);
    }
    values_[n] = value;
    if (n == part.first) {
      part.first_end = after;
    } else if (after - before <= kLongestStep) {
      steps_[n] = static_cast<std::uint16_t>(after - before);
    } else {
      steps_[n] = 0;
      part.far.push_back({n, after, before});
    }
    ++n;
    before = after;
    i = after;
  }
  part.count = n - part.first;
  part.last_end = before;
}

void WordIndex::Join() {
  // Each part's first word, now that the end of the word before it is
  // known (the start of the text for the first).
  std::size_t before = 0;
  for (Part& part : parts_) {
    if (part.count == 0) continue;
    const std::size_t step = part.first_end - before;
    if (step <= kLongestStep) {
      steps_[part.first] = static_cast<std::uint16_t>(step);
    } else {
      steps_[part.first] = 0;
      far_.push_back({part.first, part.first_end, before});
    }
    far_.insert(far_.end(), part.far.begin(), part.far.end());
    before = part.last_end;
  }
  words_ = parts_[0].count;
  if (parts_.size() == 2 && parts_[1].count != 0) {
    const Part& second = parts_[1];
    if (words_ == 0) {
      // Nothing but blanks in the first part: the second's words move to
      // the front, and the list is one run.
      std::copy_n(values_.get() + second.first, second.count, values_.get());
      std::copy_n(steps_.get() + second.first, second.count, steps_.get());
      for (FarEnd& far : far_)
        far.index -= second.first;
      words_ = second.count;
    } else {
      gap_from_ = words_;
      gap_to_ = second.first;
      words_ = second.first + second.count;
    }
  }
  parts_.clear();
  next_ = 0;
  last_end_ = 0;
  in_step_ = 0;
}

const WordIndex::FarEnd& WordIndex::Far(std::size_t k) const {
  return *std::lower_bound(far_.begin(), far_.end(), k,
                           [](const FarEnd& far, std::size_t index) { return far.index < index; });
}

void WordIndex::Follow(std::size_t position) {
  const std::size_t n = words_;
  // The usual case: the word just read from the characters was the next one.
  if (in_step_ != 0 && next_ < n && EndOf(next_, last_end_) == position) {
    next_ = NextIndex(next_);
    last_end_ = position;
    return;
  }
  while (next_ > 0 && last_end_ > position) {
    next_ = PrevIndex(next_);
    last_end_ = next_ == 0 ? 0 : EndBefore(next_, last_end_);
  }
  while (next_ < n) {
    const std::size_t end = EndOf(next_, last_end_);
    if (end > position) break;
    next_ = NextIndex(next_);
    last_end_ = end;
  }
  // Out of step inside a word: the position follows a character of a word
  // that ends later (a jump back into a word that was cut).
  const bool inside = position > last_end_ && position > begin_ && position <= end_ &&
                      !IsSpace(text_[position - 1]);
  in_step_ = inside ? 0 : n;
}

}  // namespace toolkit
