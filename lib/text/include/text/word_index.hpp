#pragma once
// The words of a text found ahead of their reading: where each word ends
// and, for a plain number of 32 bits, its value, six bytes a word. A reader
// then takes a number from the list instead of its characters, and the list
// can be found on other threads while the program waits for something else.
//
// The list follows a reading position (Follow): its next word is the first
// one that ends after it. While the position lies between words the list is
// in step and answers the next read; a position inside a word (a jump back
// into a word that was cut) puts it out of step, and the reader reads the
// characters until the list is in step again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "text/word_scan.hpp"

namespace toolkit {

class WordIndex {
 public:
  // The value of a word that is not a whole number of 32 bits, and of the
  // one number that stands for it (which is then read as a word).
  static constexpr std::int32_t kReadTheWord = -2147483647 - 1;
  // From this size of text on, the words are found in two parts.
  static constexpr std::size_t kSplitFrom = std::size_t{1} << 20;

  // Finding the words of text[begin, end): the text is cut at a blank into
  // as many parts as Prepare says (two from `split_from` bytes on, one
  // below), each part's words are found by FindPart (the parts on any
  // threads, nothing else touching the index meanwhile), and Join, once
  // all are done, makes them one list. The text must outlive the index.
  int Prepare(std::string_view text, std::size_t begin, std::size_t end, std::size_t split_from);
  void FindPart(int part);
  void Join();

  // True once a list is there (a text without words has none).
  bool Found() const { return words_ != 0; }
  // True when the list answers the next read.
  SHAPEKIT_READER_INLINE bool InStep() const { return next_ < in_step_; }
  // The next word's value and step (how far its end lies from the end of
  // the word before; 0 for a step of 64 KiB or more, whose end is kept
  // apart). Only while InStep.
  SHAPEKIT_READER_INLINE std::int32_t NextValue() const { return values_[next_]; }
  SHAPEKIT_READER_INLINE std::uint16_t NextStep() const { return steps_[next_]; }
  // Passes over the next word, whose step is `step` (not 0); its end.
  SHAPEKIT_READER_INLINE std::size_t TakeStep(std::uint16_t step) {
    next_ = NextIndex(next_);
    last_end_ += step;
    return last_end_;
  }
  // Passes over the next word, whatever its step; its end.
  std::size_t TakeWord() {
    last_end_ = EndOf(next_, last_end_);
    next_ = NextIndex(next_);
    return last_end_;
  }
  // Puts the list in step with the reading position `position`, unless
  // that lies inside a word.
  void Follow(std::size_t position);

 private:
  static constexpr std::size_t kLongestStep = 65535;
  // A word whose step does not fit: its end, and the end of the word
  // before it (0 for the first).
  struct FarEnd {
    std::size_t index;
    std::size_t end;
    std::size_t before;
  };
  // A part being found: the text from `from` to `to`, its words written
  // from index `first` on.
  struct Part {
    std::size_t from = 0, to = 0;
    std::size_t first = 0, count = 0;
    std::size_t first_end = 0;  // the end of its first word
    std::size_t last_end = 0;   // the end of its last word
    std::vector<FarEnd> far;
  };

  // The list's word after word k and the one before it: the words of a
  // list found in two parts stand in two runs, with unused room between
  // them (from gap_from_ to gap_to_).
  std::size_t NextIndex(std::size_t k) const {
    ++k;
    return k == gap_from_ ? gap_to_ : k;
  }
  std::size_t PrevIndex(std::size_t k) const {
    return k == gap_to_ && gap_from_ != gap_to_ ? gap_from_ - 1 : k - 1;
  }
  // The end of word k, which follows a word that ends at `before`; the end
  // of the word before word k, which ends at `end`.
  std::size_t EndOf(std::size_t k, std::size_t before) const {
    return steps_[k] != 0 ? before + steps_[k] : Far(k).end;
  }
  std::size_t EndBefore(std::size_t k, std::size_t end) const {
    return steps_[k] != 0 ? end - steps_[k] : Far(k).before;
  }
  const FarEnd& Far(std::size_t k) const;

  std::string_view text_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  // Room for the most words the text can hold, of which only the ones
  // found are written (and their pages touched).
  std::unique_ptr<std::int32_t[]> values_;
  std::unique_ptr<std::uint16_t[]> steps_;
  std::size_t words_ = 0;  // the end of the list: its last word's index + 1
  std::size_t gap_from_ = 0;
  std::size_t gap_to_ = 0;
  std::vector<FarEnd> far_;
  std::vector<Part> parts_;
  // The next word to read and the end of the one before it; the end of
  // the list while it is in step with the reading position (0 while it is
  // not, so that one comparison tells both).
  std::size_t next_ = 0;
  std::size_t last_end_ = 0;
  std::size_t in_step_ = 0;
};

}  // namespace toolkit
