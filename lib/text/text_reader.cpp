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
    : name_(std::move(name)),
      label_(std::move(label)),
      owned_(std::make_unique<std::string>(std::move(text))),
      text_(*owned_) {
  FindBounds();
}

TextReader::TextReader(std::string name, std::string label, FileText text)
    : name_(std::move(name)), label_(std::move(label)), mapped_(std::move(text.mapped)) {
  if (mapped_) {
    text_ = mapped_->text();
  } else {
    owned_ = std::make_unique<std::string>(std::move(text.read));
    text_ = *owned_;
  }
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
  if (!start_known_) FindWordStart();
  pos_ = static_cast<std::size_t>(position);
  if (words_ != 0) Resync();
}

std::string_view TextReader::ReadWord() {
  if (next_ < in_step_) {
    // The next word is the list's: it starts after the white space before
    // its end.
    last_end_ = EndOf(next_, last_end_);
    next_ = NextIndex(next_);
    pos_ = last_end_;
    word_missing_ = false;
    FindWordStart();
    return std::string_view(text_).substr(word_start_, pos_ - word_start_);
  }
  std::size_t i = SkipSpace(pos_);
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
  if (words_ != 0) Resync();
  return std::string_view(text_).substr(start, i - start);
}

void TextReader::SkipLine() {
  if (pos_ >= end_) return;
  if (!start_known_) FindWordStart();
  const auto nl = text_.find('\n', pos_);
  pos_ = nl == std::string::npos || nl >= end_ ? std::max(pos_, end_) : nl + 1;
  if (words_ != 0) Resync();
}

void TextReader::IndexWords() {
  PrepareWords(std::string::npos);
  IndexWordsPart(0);
  JoinWords();
}

int TextReader::PrepareWords(std::size_t split_from) {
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

void TextReader::IndexWordsPart(int which) {
  WordPart& part = parts_[static_cast<std::size_t>(which)];
  std::size_t n = part.first;
  // A part's first word follows the end of the part before's last one,
  // which only JoinWords knows: its step is written there.
  std::size_t before = part.from;
  for (std::size_t i = SkipSpace(part.from); i < part.to; i = SkipSpace(i)) {
    std::int64_t v;
    std::size_t after;
    std::int32_t value = kReadTheWord;
    if (NumberAt(i, kReadTheWord + 1LL, 2147483647LL, v, after)) {
      value = static_cast<std::int32_t>(v);
    } else {
      after = decimal_chars::WordEnd(text_.data(), i, end_);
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

void TextReader::JoinWords() {
  // Each part's first word, now that the end of the word before it is
  // known (the start of the text for the first).
  std::size_t before = 0;
  for (WordPart& part : parts_) {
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
    const WordPart& second = parts_[1];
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
  if (words_ != 0) Resync();
}

const TextReader::FarEnd& TextReader::Far(std::size_t k) const {
  return *std::lower_bound(far_.begin(), far_.end(), k,
                           [](const FarEnd& far, std::size_t index) { return far.index < index; });
}

void TextReader::Resync() {
  const std::size_t n = words_;
  // The usual case: the word just read from the characters was the next one.
  if (in_step_ != 0 && next_ < n && EndOf(next_, last_end_) == pos_) {
    next_ = NextIndex(next_);
    last_end_ = pos_;
    return;
  }
  while (next_ > 0 && last_end_ > pos_) {
    next_ = PrevIndex(next_);
    last_end_ = next_ == 0 ? 0 : EndBefore(next_, last_end_);
  }
  while (next_ < n) {
    const std::size_t end = EndOf(next_, last_end_);
    if (end > pos_) break;
    next_ = NextIndex(next_);
    last_end_ = end;
  }
  // Out of step inside a word: the position follows a character of a word
  // that ends later (a jump back into a word that was cut).
  const bool inside =
      pos_ > last_end_ && pos_ > begin_ && pos_ <= end_ && !IsSpace(text_[pos_ - 1]);
  in_step_ = inside ? 0 : n;
}

void TextReader::FindWordStart() const {
  std::size_t i = std::min(pos_, end_);
  while (i > begin_ && !IsSpace(text_[i - 1]))
    --i;
  word_start_ = i;
  start_known_ = true;
}

std::int32_t TextReader::ReadLongOutOfStep() {
  std::int64_t v;
  if (ReadWholeNumber(-2147483648LL, 4294967295LL, v)) {
    Resync();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  }
  return ReadLongByWord();  // ReadWord puts the list in step
}

std::int16_t TextReader::ReadIntOutOfStep() {
  std::int64_t v;
  if (ReadWholeNumber(-32768, 65535, v)) {
    Resync();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
  }
  return ReadIntByWord();
}

std::int32_t TextReader::ToLong(std::string_view word) {
  std::int64_t v;
  if (!ParseWholeNumber(word, -2147483648LL, 4294967295LL, v)) Stop("Invalid number in " + label_);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

std::int32_t TextReader::ReadLongByWord() {
  const auto word = ReadWord();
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
  if (!word_missing_) where.word = WordAt(start);
  return where;
}

Location TextReader::WhereWithByte() const {
  Location where = Where();
  where.byte = Offset();
  return where;
}

Location TextReader::WhereAt(std::size_t position) const {
  if (!line_feeds_found_) {
    for (auto at = text_.find('\n'); at != std::string::npos; at = text_.find('\n', at + 1))
      line_feeds_.push_back(at);
    line_feeds_found_ = true;
  }
  const auto upto = std::min(position, text_.size());
  const auto before = std::lower_bound(line_feeds_.begin(), line_feeds_.end(), upto);
  return Location::InText(name_, 1 + (before - line_feeds_.begin()));
}

std::string_view TextReader::WordAt(std::size_t position) const {
  std::size_t i = std::min(position, end_);
  while (i < end_ && !IsSpace(text_[i]))
    ++i;
  return std::string_view(text_).substr(std::min(position, end_), i - std::min(position, end_));
}

std::string_view TextReader::WordBefore(std::size_t position) const {
  std::size_t end = std::min(position, end_);
  while (end > begin_ && IsSpace(text_[end - 1]))
    --end;
  std::size_t start = end;
  while (start > begin_ && !IsSpace(text_[start - 1]))
    --start;
  return std::string_view(text_).substr(start, end - start);
}

void TextReader::Stop(std::string message) {
  QuickEnd(std::move(message), WhereWithByte());
}

}  // namespace toolkit
