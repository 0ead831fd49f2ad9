#pragma once
// A definition file read whole into memory and taken apart word by word.
//
// Words are separated by white space (blank, tab, CR, LF, VT, FF); line ends
// carry no meaning except for comments, whose rest of line is skipped. A
// Ctrl-Z byte ends the text. The reader keeps the byte position, which the
// record loops compare with the file size and Check shows, and it knows the
// line of the last word, so that a stop can say where it was caused.
//
// A reader can find its words ahead of their reading (IndexWords): where
// each word ends and, for a plain number, its value. The reads then take a
// number from that list instead of its characters, and IndexWords can run
// on another thread while the program waits for something else. Whatever
// the list cannot answer exactly (a word that is not a plain number of 32
// bits, a read after a jump into a word) is read from the characters as it
// would be without the list: the words, numbers, positions and stops are
// the same either way.
//
// A UTF-8 byte-order mark (EF BB BF, which some editors put at the start of
// a text) is skipped: the first word starts after it. Byte positions still
// count from the file's first byte.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/files.hpp"
#include "platform/mapped_file.hpp"
#include "stop/location.hpp"
#include "text/decimal_chars.hpp"

// The number routines are the inner loop of reshape: inlined into the
// record walk, they cost what a hand-written loop would.
#if defined(__GNUC__)
#define SHAPEKIT_READER_INLINE [[gnu::always_inline]] inline
#else
#define SHAPEKIT_READER_INLINE inline
#endif

namespace toolkit {

class TextReader {
 public:
  // name: the file's name as shown to the user ("flavor.def"); label: the
  // name in the messages ("FLAVOR.TXT").
  TextReader(std::string name, std::string label, std::string text);
  // The same over a file's text, read or mapped.
  TextReader(std::string name, std::string label, FileText text);
  // Reads the whole file; a file that cannot be opened is a FileError.
  static TextReader FromFile(const std::string& path, std::string label);

  // The size of the file, bytes after a Ctrl-Z included (flvsize, vtxsize).
  std::int32_t Size() const { return static_cast<std::int32_t>(text_.size()); }
  std::int32_t Offset() const { return static_cast<std::int32_t>(pos_); }
  void Seek(std::int32_t position);
  // End(file, size) == 1.
  bool End() const { return pos_ >= text_.size(); }

  // The next word, or an empty word when only white space is left before the
  // end of the text.
  std::string_view ReadWord();
  // The rest of the current line, its line break included, whatever its length.
  void SkipLine();

  // A whole decimal number: optional sign and digits only. Longs take
  // -2147483648..4294967295 and ints -32768..65535 and keep their low 32 or
  // 16 bits; anything else (a missing word included) stops the run with
  // "Invalid number in <label>".
  SHAPEKIT_READER_INLINE std::int32_t ReadLong() {
    if (next_ < in_step_) {
      const std::int32_t value = values_[next_];
      const std::uint16_t step = steps_[next_];
      if (value != kReadTheWord && step != 0) return TakeIndexed(value, step);
    }
    if (words_ != 0) return ReadLongOutOfStep();
    std::int64_t v;
    if (ReadWholeNumber(-2147483648LL, 4294967295LL, v)) {
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    return ReadLongByWord();
  }
  SHAPEKIT_READER_INLINE std::int16_t ReadInt() {
    if (next_ < in_step_) {
      const std::int32_t value = values_[next_];
      const std::uint16_t step = steps_[next_];
      if (value >= -32768 && value <= 65535 && step != 0) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(TakeIndexed(value, step)));
      }
    }
    if (words_ != 0) return ReadIntOutOfStep();
    std::int64_t v;
    if (ReadWholeNumber(-32768, 65535, v)) {
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    }
    return ReadIntByWord();
  }

  // Finds every word of the text ahead of its reading (see above). It
  // touches only this reader, which nothing else may use meanwhile.
  void IndexWords();
  // The same in parts that can be found on threads of their own: the text
  // is cut at a blank into as many parts as PrepareWords says (two from
  // kSplitFrom bytes of text on, one below), each part's words are found
  // by IndexWordsPart (the parts on any threads, nothing else touching the
  // reader meanwhile), and JoinWords, once all are done, makes them the one
  // list that IndexWords gives.
  static constexpr std::size_t kSplitFrom = std::size_t{1} << 20;
  int PrepareWords(std::size_t split_from = kSplitFrom);
  void IndexWordsPart(int part);
  void JoinWords();
  // A number word just read, checked as ReadLong does.
  std::int32_t ToLong(std::string_view word);

  // QuickEnd, saying where the last word stands and the byte position read
  // up to (WhereWithByte).
  [[noreturn]] void Stop(std::string message);
  // "flavor.def, line 57: \"F99\"": the line of the last word read, and the
  // word (none when the text ended before one).
  Location Where() const;
  // The same with the byte position read up to:
  // "flavor.def, line 57, byte 886: \"F99\"".
  Location WhereWithByte() const;
  // The first character of the last word read, and the line of any byte
  // position (no word): warnings note a position cheaply and say where it
  // is only when they are printed.
  std::size_t WordStart() const {
    if (!start_known_) FindWordStart();
    return word_start_;
  }
  Location WhereAt(std::size_t position) const;
  // The word that starts at a position noted earlier, and the word before
  // it (empty when there is none).
  std::string_view WordAt(std::size_t position) const;
  std::string_view WordBefore(std::size_t position) const;

  const std::string& name() const { return name_; }
  const std::string& label() const { return label_; }
  // True when the text starts with a byte-order mark, which was skipped.
  bool SkippedByteOrderMark() const { return begin_ != 0; }

 private:
  // A word found ahead: its value when it is a whole number of 32 bits
  // (kReadTheWord otherwise, and for the one value that stands for it,
  // which is then read as a word), and its step: how far its end lies from
  // the end of the word before (from the start of the text, for the first).
  // A step of 64 KiB or more (a long comment, a long run of blanks) is 0,
  // and the word's end is kept among the far ends.
  static constexpr std::int32_t kReadTheWord = -2147483647 - 1;
  static constexpr std::size_t kLongestStep = 65535;
  struct FarEnd {
    std::size_t index;   // the word
    std::size_t end;     // its end
    std::size_t before;  // the end of the word before it (0 for the first)
  };

  SHAPEKIT_READER_INLINE std::int32_t TakeIndexed(std::int32_t value, std::uint16_t step) {
    next_ = NextIndex(next_);
    last_end_ += step;
    pos_ = last_end_;
    word_missing_ = false;
    start_known_ = false;
    return value;
  }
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
  // The reads that the list does not answer: from the characters, then
  // the list put in step with the new position.
  std::int32_t ReadLongOutOfStep();
  std::int16_t ReadIntOutOfStep();
  // The list's next word becomes the first one that ends after the reading
  // position; the list is in step unless that position lies inside it.
  void Resync();
  // The first character of the word that ends at the reading position.
  void FindWordStart() const;
  // The text's start and end (a byte-order mark, a Ctrl-Z); the reading
  // position goes to its start.
  void FindBounds();

  // The position of the next character that is not white space.
  std::size_t SkipSpace(std::size_t i) const;
  // The whole number (sign, 1 to 18 digits) in [lo, hi] that starts at i,
  // where a word starts: false for anything else; `after` is the position
  // after its last digit.
  bool NumberAt(std::size_t i, std::int64_t lo, std::int64_t hi, std::int64_t& out,
                std::size_t& after) const;
  // The next word when it is a whole number in [lo, hi], read in one pass
  // over its characters; false (nothing read) for anything else.
  bool ReadWholeNumber(std::int64_t lo, std::int64_t hi, std::int64_t& out);
  // The digits from `i` on, at most 18 of them, one character at a time.
  std::size_t ReadDigits(std::size_t i, std::size_t first, std::uint64_t& value) const;
  // The word, converted or refused: the path of everything that is not a
  // plain number.
  std::int32_t ReadLongByWord();
  std::int16_t ReadIntByWord();

  std::string name_;
  std::string label_;
  // The text: a string of its own, or a file mapped into memory.
  std::unique_ptr<std::string> owned_;
  std::optional<platform::MappedText> mapped_;
  std::string_view text_;
  std::size_t begin_ = 0;  // start of the text: after a byte-order mark, or 0
  std::size_t end_ = 0;    // end of the text: the first Ctrl-Z, or the size
  std::size_t pos_ = 0;
  mutable std::size_t word_start_ = 0;
  mutable bool start_known_ = true;  // word_start_ is up to date
  bool word_missing_ = false;        // the last word asked for was not there: the text ended
  // The words found ahead (IndexWords), six bytes each; the next one to
  // read and the end of the one before it; the number of words while the
  // list is in step with the reading position (0 while it is not, so that
  // one comparison tells both).
  // Room for the most words the text can hold, of which only the first
  // `words_` are written (and their pages touched).
  std::unique_ptr<std::int32_t[]> values_;
  std::unique_ptr<std::uint16_t[]> steps_;
  std::size_t words_ = 0;  // the end of the list: its last word's index + 1
  std::size_t gap_from_ = 0;
  std::size_t gap_to_ = 0;
  std::vector<FarEnd> far_;
  // The parts being found (PrepareWords to JoinWords): the text from `from`
  // to `to`, the words written from index `first` on.
  struct WordPart {
    std::size_t from = 0, to = 0;
    std::size_t first = 0, count = 0;
    std::size_t first_end = 0;  // the end of its first word
    std::size_t last_end = 0;   // the end of its last word
    std::vector<FarEnd> far;
  };
  std::vector<WordPart> parts_;
  std::size_t next_ = 0;
  std::size_t last_end_ = 0;
  std::size_t in_step_ = 0;
  // The positions of the line feeds, found when a place is first asked for.
  mutable std::vector<std::size_t> line_feeds_;
  mutable bool line_feeds_found_ = false;
};

// These are inline: they are the inner loop of reshape, called for every
// field of every record that the list of words does not answer, and of
// IndexWords.

SHAPEKIT_READER_INLINE std::size_t TextReader::SkipSpace(std::size_t i) const {
  using namespace decimal_chars;
  const char* const text = text_.data();
  const std::size_t end = end_;
  for (;;) {
    // Fields are right-aligned in wide columns: blanks come in runs, eight
    // of them are passed over at a time.
    if constexpr (std::endian::native == std::endian::little) {
      while (i + 8 <= end) {
        const std::uint64_t other = Load8(text + i) ^ kBlanks;
        if (other != 0) {
          i += static_cast<std::size_t>(std::countr_zero(other) >> 3);
          break;
        }
        i += 8;
      }
    }
    // Every white space character lies below the blank's code.
    if (i >= end || static_cast<unsigned char>(text[i]) > ' ' || !IsSpace(text[i])) return i;
    ++i;  // a line end or a tab, or a blank near the end of the text
  }
}

inline std::size_t TextReader::ReadDigits(std::size_t i, std::size_t first,
                                          std::uint64_t& value) const {
  for (const std::size_t limit = std::min(end_, first + 18); i < limit; ++i) {
    const auto digit = static_cast<unsigned char>(text_[i] - '0');
    if (digit > 9) break;
    value = 10 * value + digit;
  }
  return i;
}

SHAPEKIT_READER_INLINE bool TextReader::ReadWholeNumber(std::int64_t lo, std::int64_t hi,
                                                        std::int64_t& out) {
  const std::size_t start = SkipSpace(pos_);
  std::size_t after;
  if (!NumberAt(start, lo, hi, out, after)) return false;
  word_start_ = start;
  start_known_ = true;
  word_missing_ = false;
  pos_ = after;
  return true;
}

SHAPEKIT_READER_INLINE bool TextReader::NumberAt(std::size_t i, std::int64_t lo, std::int64_t hi,
                                                 std::int64_t& out, std::size_t& after) const {
  using namespace decimal_chars;
  const char* const text = text_.data();
  const std::size_t end = end_;
  if (i >= end) return false;
  const bool negative = text[i] == '-';
  if (negative || text[i] == '+') ++i;
  const std::size_t digits = i;
  std::uint64_t value = 0;
  if (std::endian::native == std::endian::little && i + 16 <= end) {
    // Up to sixteen digits in two loads: every value of a field has at
    // most ten.
    const std::uint64_t x = Load8(text + i);
    const int n = DigitRun(x);
    if (n < 8) {
      if (n == 0) return false;
      value = DigitsValue(x, n);
      i += static_cast<std::size_t>(n);
    } else {
      const std::uint64_t y = Load8(text + i + 8);
      const int m = DigitRun(y);
      value = DigitsValue(x, 8);
      if (m != 0) value = value * kPow10[m] + DigitsValue(y, m);
      i += static_cast<std::size_t>(8 + m);
      if (m == 8) i = ReadDigits(i, digits, value);
    }
  } else {
    i = ReadDigits(i, digits, value);
  }
  // Anything but 1 to 18 digits up to the end of the word is left to the
  // word-by-word path, which takes a longer run of digits whose only excess
  // is leading zeros and refuses anything else.
  if (i == digits || (i < end && !IsSpace(text[i]))) return false;
  const auto signed_value =
      negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  if (signed_value < lo || signed_value > hi) return false;
  after = i;
  out = signed_value;
  return true;
}

// True when `text` starts with a UTF-8 byte-order mark.
bool StartsWithByteOrderMark(std::string_view text);
// The warning for a definition file that starts with one:
// "vertex.def starts with a UTF-8 byte-order mark, which was skipped".
std::string ByteOrderMarkWarning(std::string_view name);

// Parses a whole decimal number (optional sign, digits) in [lo, hi]; false
// for anything else.
bool ParseWholeNumber(std::string_view word, std::int64_t lo, std::int64_t hi, std::int64_t& out);

}  // namespace toolkit
