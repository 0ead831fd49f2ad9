#pragma once
// A definition file read whole into memory and taken apart word by word.
//
// Words are separated by white space (blank, tab, CR, LF, VT, FF); line ends
// carry no meaning except for comments, whose rest of line is skipped. A
// Ctrl-Z byte ends the text. The reader keeps the byte position, which the
// record loops compare with the file size and Check shows, and it knows the
// line of the last word, so that a stop can say where it was caused.
//
// A reader can find its words ahead of their reading (IndexWords, a
// WordIndex). The reads then take a number from that list instead of its
// characters. Whatever the list cannot answer exactly (a word that is not a
// plain number of 32 bits, a read after a jump into a word) is read from the
// characters as it would be without the list: the words, numbers, positions
// and stops are the same either way.
//
// A UTF-8 byte-order mark (EF BB BF, which some editors put at the start of
// a text) is skipped: the first word starts after it. Byte positions still
// count from the file's first byte.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/files.hpp"
#include "stop/location.hpp"
#include "text/line_table.hpp"
#include "text/word_index.hpp"
#include "text/word_scan.hpp"

namespace toolkit {

class TextReader {
 public:
  // name: the file's name as shown to the user ("flavor.def"); label: the
  // name in the messages ("FLAVOR.TXT").
  TextReader(std::string name, std::string label, std::string text);
  // The same over a file's text, read or mapped.
  TextReader(std::string name, std::string label, FileText text);
  // Reads the whole file; a file that cannot be opened stops with StopCantOpen.
  static TextReader FromFile(const std::string& path, std::string label);

  // The size of the file, bytes after a Ctrl-Z included.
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
    if (index_.InStep()) {
      const std::int32_t value = index_.NextValue();
      const std::uint16_t step = index_.NextStep();
      if (value != WordIndex::kReadTheWord && step != 0) return TakeIndexed(value, step);
    }
    if (index_.Found()) return ReadLongOutOfStep();
    std::int64_t v;
    if (ReadWholeNumber(-2147483648LL, 4294967295LL, v)) {
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    return ReadLongByWord();
  }
  SHAPEKIT_READER_INLINE std::int16_t ReadInt() {
    if (index_.InStep()) {
      const std::int32_t value = index_.NextValue();
      const std::uint16_t step = index_.NextStep();
      if (value >= -32768 && value <= 65535 && step != 0) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(TakeIndexed(value, step)));
      }
    }
    if (index_.Found()) return ReadIntOutOfStep();
    std::int64_t v;
    if (ReadWholeNumber(-32768, 65535, v)) {
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    }
    return ReadIntByWord();
  }

  // Finds every word of the text ahead of its reading (see above). It
  // touches only this reader, which nothing else may use meanwhile.
  void IndexWords();
  // The same in parts that can be found on threads of their own, as
  // WordIndex finds them: PrepareWords says how many, IndexWordsPart finds
  // one, and JoinWords, once all are done, makes them the one list that
  // IndexWords gives.
  static constexpr std::size_t kSplitFrom = WordIndex::kSplitFrom;
  int PrepareWords(std::size_t split_from = kSplitFrom);
  void IndexWordsPart(int part);
  void JoinWords();
  // A number word just read, checked as ReadLong does.
  std::int32_t ToLong(std::string_view word);
  // A word taken as ReadLong takes it: false when ReadLong would stop.
  static bool ParseLong(std::string_view word, std::int32_t& out);

  // StopRun, saying where the last word stands and the byte position read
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
  // The word that starts at a position noted earlier, the word before it
  // and the word after it (empty when there is none).
  std::string_view WordAt(std::size_t position) const;
  std::string_view WordBefore(std::size_t position) const;
  std::string_view WordAfter(std::size_t position) const;

  const std::string& name() const { return name_; }
  const std::string& label() const { return label_; }
  // True when the text starts with a byte-order mark, which was skipped.
  bool SkippedByteOrderMark() const { return begin_ != 0; }

 private:
  SHAPEKIT_READER_INLINE std::int32_t TakeIndexed(std::int32_t value, std::uint16_t step) {
    pos_ = index_.TakeStep(step);
    word_missing_ = false;
    start_known_ = false;
    return value;
  }
  // The reads that the list does not answer: from the characters, then
  // the list put in step with the new position.
  std::int32_t ReadLongOutOfStep();
  std::int16_t ReadIntOutOfStep();
  // The list, when there is one, put in step with the reading position.
  void FollowInIndex() {
    if (index_.Found()) index_.Follow(pos_);
  }
  // The first character of the word that ends at the reading position.
  void FindWordStart() const;
  // The text's start and end (a byte-order mark, a Ctrl-Z); the reading
  // position goes to its start.
  void FindBounds();

  // The next word when it is a whole number in [lo, hi], read in one pass
  // over its characters; false (nothing read) for anything else.
  SHAPEKIT_READER_INLINE bool ReadWholeNumber(std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    const std::size_t start = word_scan::SkipSpace(text_.data(), pos_, end_);
    std::size_t after;
    if (!word_scan::NumberAt(text_.data(), start, end_, lo, hi, out, after)) return false;
    word_start_ = start;
    start_known_ = true;
    word_missing_ = false;
    pos_ = after;
    return true;
  }
  // The word, converted or refused: the path of everything that is not a
  // plain number.
  std::int32_t ReadLongByWord();
  std::int16_t ReadIntByWord();

  std::string name_;
  std::string label_;
  // The text: a string or a mapped file, held where a move of the reader
  // leaves it.
  std::unique_ptr<const FileText> source_;
  std::string_view text_;
  std::size_t begin_ = 0;  // start of the text: after a byte-order mark, or 0
  std::size_t end_ = 0;    // end of the text: the first Ctrl-Z, or the size
  std::size_t pos_ = 0;
  mutable std::size_t word_start_ = 0;
  mutable bool start_known_ = true;  // word_start_ is up to date
  bool word_missing_ = false;        // the last word asked for was not there: the text ended
  WordIndex index_;
  LineTable lines_;
};

// True when `text` starts with a UTF-8 byte-order mark.
bool StartsWithByteOrderMark(std::string_view text);
// The warning for a definition file that starts with one:
// "vertex.def starts with a UTF-8 byte-order mark, which was skipped".
std::string ByteOrderMarkWarning(std::string_view name);

// Parses a whole decimal number (optional sign, digits) in [lo, hi]; false
// for anything else.
bool ParseWholeNumber(std::string_view word, std::int64_t lo, std::int64_t hi, std::int64_t& out);

}  // namespace toolkit
