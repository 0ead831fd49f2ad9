/*
 * Reads words and whole numbers from a text held in memory, moving a position that starts after
 * any byte-order mark; reading ends at the first Ctrl-Z or the end of the text. Words come from
 * the word index while it is in step with the position, otherwise from the characters, and the
 * index is then made to follow. The start of the last word may be worked out late, so it has to be
 * found before the position moves elsewhere. A number that cannot be read stops the run with its
 * place in the text.
 */
#include "text/text_reader.hpp"

#include <algorithm>

#include "fields/number_format.hpp"
#include "files/files.hpp"
#include "stop/fatal.hpp"

namespace toolkit {
using decimal_chars::IsSpace;

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

bool StartsWithByteOrderMark(std::string_view text) {
  return text.starts_with(kByteOrderMark);
}

std::string ByteOrderMarkWarning(std::string_view name) {
  return std::string(name) + " starts with a UTF-8 byte-order mark, which was skipped";
}

// Leaves out untouched when it returns false. The zero skip spares the last character, so "000"
// still gives 0 and "+0042" gives 42.
bool ParseWholeNumber(std::string_view word, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
    negative = word[0] == '-';
    i = 1;
  }
  if (i == word.size()) return false;  // no digits
  // Leading zeros change no value. Beyond them, more digits than any valid
  // value has are refused before they could overflow.
  while (i + 1 < word.size() && word[i] == '0')
    ++i;
  // Eighteen digits stay below 10^18, which a signed 64-bit value holds, so neither the loop nor
  // the negation can overflow.
  if (word.size() - i > 18) return false;
  std::int64_t value = 0;
  for (; i < word.size(); ++i) {
    const auto digit = static_cast<unsigned char>(word[i] - '0');
    if (digit > 9) return false;  // one sign only, then digits only
    value = 10 * value + digit;
  }
  if (negative) value = -value;
  if (value < lo || value > hi) return false;
  out = value;
  return true;
}

TextReader::TextReader(std::string name, std::string label, std::string text)
    : TextReader(std::move(name), std::move(label), FileText{std::move(text), std::nullopt}) {}

// The text is held on the heap, so the characters text_ views do not depend on where the reader
// itself lies.
TextReader::TextReader(std::string name, std::string label, FileText text)
    : name_(std::move(name)),
      label_(std::move(label)),
      source_(std::make_unique<const FileText>(std::move(text))),
      text_(source_->view()) {
  FindBounds();
}

void TextReader::FindBounds() {
  end_ = std::min(text_.find('\x1a'), text_.size());
  if (StartsWithByteOrderMark(text_.substr(0, end_))) begin_ = kByteOrderMark.size();
  pos_ = word_start_ = begin_;
}

TextReader TextReader::FromFile(const std::string& path, std::string label) {
  return TextReader(path, std::move(label), ReadWholeText(path));
}

void TextReader::Seek(std::int32_t position) {
  // The start is found by walking back from pos_, so this has to happen before pos_ changes;
  // otherwise a stop after the jump would name the wrong word.
  if (!start_known_) FindWordStart();
  pos_ = static_cast<std::size_t>(position);
  FollowInIndex();
}

std::string_view TextReader::ReadWord() {
  if (index_.InStep()) {
    // The next word is the list's: it starts after the white space before
    // its end.
    pos_ = index_.TakeWord();
    word_missing_ = false;
    FindWordStart();
    return text_.substr(word_start_, pos_ - word_start_);
  }
  std::size_t i = word_scan::SkipSpace(text_.data(), pos_, end_);
  const std::size_t start = i;
  i = decimal_chars::WordEnd(text_.data(), i, end_);
  if (start < end_) {
    word_start_ = start;
    start_known_ = true;
  } else if (!start_known_) {
    FindWordStart();  // the last word stays the one a stop names
  }
  word_missing_ = start >= end_;
  pos_ = i;
  FollowInIndex();
  return text_.substr(start, i - start);
}

void TextReader::SkipLine() {
  if (pos_ >= end_) return;
  if (!start_known_) FindWordStart();
  const auto nl = text_.find('\n', pos_);
  // A line feed behind the Ctrl-Z does not count: the position then goes to end_.
  pos_ = nl == std::string::npos || nl >= end_ ? std::max(pos_, end_) : nl + 1;
  FollowInIndex();
}

void TextReader::IndexWords() {
  // No text reaches this split size, so there is one part, number 0.
  PrepareWords(std::string::npos);
  IndexWordsPart(0);
  JoinWords();
}

int TextReader::PrepareWords(std::size_t split_from) {
  return index_.Prepare(text_, begin_, end_, split_from);
}

void TextReader::IndexWordsPart(int part) {
  index_.FindPart(part);
}

void TextReader::JoinWords() {
  index_.Join();
  // Reading may have moved on before the list was joined, so the list is lined up with the current
  // position.
  FollowInIndex();
}

// Walks back from pos_ to the nearest white space or begin_, which gives the right start only
// while pos_ is still at the end of the word.
void TextReader::FindWordStart() const {
  std::size_t i = std::min(pos_, end_);
  while (i > begin_ && !IsSpace(text_[i - 1]))
    --i;
  word_start_ = i;
  start_known_ = true;
}

// Takes signed and unsigned 32-bit spellings alike: 4294967295 and -1 both give -1. What
// ReadWholeNumber refuses goes through ReadLongByWord, which accepts long runs of leading zeros
// and stops on anything invalid.
std::int32_t TextReader::ReadLongOutOfStep() {
  std::int64_t v;
  if (ReadWholeNumber(-2147483648LL, 4294967295LL, v)) {
    index_.Follow(pos_);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  }
  return ReadLongByWord();  // ReadWord puts the list in step
}

// The same for 16 bits: 40000 is in range and comes back as 40000 - 65536 = -25536.
std::int16_t TextReader::ReadIntOutOfStep() {
  std::int64_t v;
  if (ReadWholeNumber(-32768, 65535, v)) {
    index_.Follow(pos_);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
  }
  return ReadIntByWord();
}

bool TextReader::ParseLong(std::string_view word, std::int32_t& out) {
  std::int64_t v;
  if (!ParseWholeNumber(word, -2147483648LL, 4294967295LL, v)) return false;
  out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return true;
}

std::int32_t TextReader::ToLong(std::string_view word) {
  std::int32_t v;
  if (!ParseLong(word, v)) Stop("Invalid number in " + label_);
  return v;
}

std::int32_t TextReader::ReadLongByWord() {
  const auto word = ReadWord();
  // With no word left, the stop points to where the text ended instead of the last word read.
  if (word.empty()) word_start_ = pos_;  // start_known_: ReadWord made it so
  return ToLong(word);
}

std::int16_t TextReader::ReadIntByWord() {
  std::int64_t v;
  const auto word = ReadWord();
  if (word.empty()) word_start_ = pos_;
  if (!ParseWholeNumber(word, -32768, 65535, v)) Stop("Invalid number in " + label_);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

Location TextReader::Where() const {
  const std::size_t start = WordStart();
  Location where = WhereAt(start);
  // After a read that found nothing, the location carries no word.
  if (!word_missing_) where.word = WordAt(start);
  return where;
}

Location TextReader::WhereWithByte() const {
  Location where = Where();
  where.byte = Offset();
  return where;
}

Location TextReader::WhereAt(std::size_t position) const {
  return Location::InText(name_, static_cast<std::int64_t>(lines_.LineOf(text_, position)));
}

std::string_view TextReader::WordAt(std::size_t position) const {
  std::size_t i = std::min(position, end_);
  while (i < end_ && !IsSpace(text_[i]))
    ++i;
  return text_.substr(std::min(position, end_), i - std::min(position, end_));
}

// A position inside a word gives the part before it: in "ab cd", position 3 gives "ab" and
// position 4 gives "c".
std::string_view TextReader::WordBefore(std::size_t position) const {
  std::size_t end = std::min(position, end_);
  while (end > begin_ && IsSpace(text_[end - 1]))
    --end;
  std::size_t start = end;
  while (start > begin_ && !IsSpace(text_[start - 1]))
    --start;
  return text_.substr(start, end - start);
}

// Passes over the rest of the word at the position first, so in "ab cd" positions 0 to 2 all give
// "cd"; empty when no word follows.
std::string_view TextReader::WordAfter(std::size_t position) const {
  std::size_t start = position + WordAt(position).size();
  while (start < end_ && IsSpace(text_[start]))
    ++start;
  return WordAt(start);
}

void TextReader::Stop(std::string message) {
  StopRun(std::move(message), WhereWithByte());
}

}  // namespace toolkit
