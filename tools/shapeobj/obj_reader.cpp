/*
 * Turns OBJ text that arrives in arbitrary pieces into vertex and face callbacks. Read cuts the
 * pieces into lines, Line joins those continued by a backslash, and Statement sends the result to
 * Vertex or Face, or remembers a label from a comment. The state carried between calls is the
 * unfinished line, the pending labels and the number of vertices so far, against which face
 * indices are resolved. End must follow the last piece, or an unfinished or held line is lost.
 */
#include "shapeobj/obj_reader.hpp"

#include <charconv>
#include <cmath>

#include "fields/number_format.hpp"
#include "formats/n1_records.hpp"
#include "stop/fatal.hpp"

namespace shapeobj {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Splits a statement into its words.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}
  // Gives an empty view once the words run out, which the callers take as the end.
  std::string_view Next() {
    while (pos_ < text_.size() && IsBlank(text_[pos_]))
      ++pos_;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_]))
      ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // What follows the words read so far.
  std::string_view Rest() const { return text_.substr(pos_); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// from_chars takes no leading plus, so it is removed first. The whole word must be used up, which
// refuses "1.5x", and the finite test refuses "inf" and "nan", which from_chars accepts.
bool ParseDouble(std::string_view word, double& out) {
  if (!word.empty() && word[0] == '+') word.remove_prefix(1);
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, out);
  return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

bool ParseIndex(std::string_view word, std::int64_t& out) {
  if (!word.empty() && word[0] == '+') word.remove_prefix(1);
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, out);
  return result.ec == std::errc() && result.ptr == end;
}

// "# V01 4", "# F02 416: ..." : a keyword of shapeobj's and a number.
ObjLabel ParseLabel(std::string_view comment) {
  Words words(comment);
  const auto keyword = words.Next();
  // The keywords are kept as views of the record kinds', not of the text.
  static const std::string_view kKeywords[] = {formats::n1::kV01.keyword, formats::n1::kV02.keyword,
                                               formats::n1::Flavor(1).keyword,
                                               formats::n1::Flavor(2).keyword};
  std::string_view known;
  for (const auto k : kKeywords) {
    if (k == keyword) {
      known = k;
      break;
    }
  }
  // An ordinary comment is no error: it gives an empty label, as does a number that does not read
  // or fit 32 bits below.
  if (known.empty()) return {};
  auto id_word = words.Next();
  // "F02 416:" gives the ID 416.
  if (!id_word.empty() && id_word.back() == ':') id_word.remove_suffix(1);
  std::int64_t id;
  if (!ParseIndex(id_word, id) || id < -2147483648LL || id > 2147483647LL) return {};
  return {known, static_cast<std::int32_t>(id)};
}

}  // namespace

// Both arguments are kept as references and must outlive the reader.
ObjReader::ObjReader(const std::string& name, ObjStatements& to) : name_(name), to_(to) {}

void ObjReader::Read(std::string_view piece) {
  // An empty piece does not show that text follows, so a held line has to go on waiting.
  if (piece.empty()) return;
  if (holding_) {
    holding_ = false;
    Line(held_, true);
  }
  for (;;) {
    const auto end = piece.find('\n');
    if (end == std::string_view::npos) {
      partial_.append(piece);
      return;
    }
    std::string_view part = piece.substr(0, end);
    piece.remove_prefix(end + 1);
    // The view now points into partial_, which is therefore cleared only after the line has been
    // handled.
    if (!partial_.empty()) part = partial_.append(part);
    const bool more = !piece.empty();
    const std::string_view bare = part.ends_with('\r') ? part.substr(0, part.size() - 1) : part;
    // The piece ended right at the line break. If "f 1 2 \" is held and "3" comes next, the two
    // become one face; if nothing comes, End passes the line on with its backslash.
    if (!more && bare.ends_with('\\')) {
      // Whether it joins the next line is known when more text comes.
      held_.assign(part);
      holding_ = true;
    } else {
      Line(part, more);
    }
    partial_.clear();
    if (!more) return;
  }
}

void ObjReader::End() {
  // A held line and a partial one do not exist together: holding starts with partial_ cleared, and
  // the next text releases the held line.
  if (holding_) {
    holding_ = false;
    Line(held_, false);
  }
  if (!partial_.empty()) Line(partial_, false);
  partial_.clear();
}

void ObjReader::Line(std::string_view part, bool more) {
  ++line_;
  if (!part.empty() && part.back() == '\r') part.remove_suffix(1);
  // A continued statement keeps the number of its first line for messages. joined_ shows whether
  // one is under way, since even a lone backslash leaves a space in it.
  if (joined_.empty()) first_line_ = line_;
  if (!part.empty() && part.back() == '\\' && more) {
    joined_.append(part.substr(0, part.size() - 1)).push_back(' ');
    return;
  }
  if (joined_.empty()) {
    Statement(part);
  } else {
    joined_.append(part);
    Statement(joined_);
    joined_.clear();
  }
}

void ObjReader::Statement(std::string_view text) {
  // Without a "#" the position is npos, and substr then takes the whole text.
  const auto hash = text.find('#');
  Words words(text.substr(0, hash));
  const auto keyword = words.Next();
  if (keyword.empty()) {
    if (hash == std::string_view::npos) return;
    // Waits for the next vertex or face; a later label of the same kind replaces it. Comments
    // behind a statement do not get here.
    const auto label = ParseLabel(text.substr(hash + 1));
    if (label.keyword.empty()) return;
    (label.keyword[0] == 'V' ? vertex_label_ : face_label_) = label;
    return;
  }
  if (keyword == "v") {
    Vertex(words.Rest());
  } else if (keyword == "f" || keyword == "l" || keyword == "p") {
    Face(words.Rest());
  }
}

void ObjReader::Stop(std::string message) const {
  toolkit::StopRun(std::move(message), toolkit::Location::InText(name_, first_line_));
}

void ObjReader::Vertex(std::string_view numbers) {
  ObjVertex v{{}, first_line_, vertex_label_};
  // Cleared so that the label names this vertex alone and not the ones after it.
  vertex_label_ = {};
  Words words(numbers);
  for (auto& value : v.coord) {
    const auto word = words.Next();
    if (word.empty()) Stop("A vertex (v) needs three coordinates");
    if (!ParseDouble(word, value)) Stop("Invalid number in a vertex (v): " + std::string(word));
  }
  ++vertices_;
  to_.Vertex(v);
}

void ObjReader::Face(std::string_view corners) {
  const ObjLabel label = face_label_;
  face_label_ = {};
  corners_.clear();
  Words words(corners);
  for (auto word = words.Next(); !word.empty(); word = words.Next()) {
    const auto index_word = word.substr(0, word.find('/'));
    std::int64_t index;
    if (!ParseIndex(index_word, index) || index == 0) {
      Stop("Invalid vertex index in a face: " + std::string(word));
    }
    // Negative: counted back from the last vertex so far.
    const std::int64_t at = index > 0 ? index - 1 : vertices_ + index;
    // With 8 vertices so far, 1 and -8 give 0, 8 and -1 give 7, while 9 and -9 fall outside. A
    // face can thus name only vertices that stand before it.
    if (at < 0 || at >= vertices_) {
      std::string message = "A face names the vertex " + std::string(index_word) + " of ";
      toolkit::AppendNumber(message, vertices_, 0);
      Stop(message + " so far");
    }
    corners_.push_back(static_cast<std::uint32_t>(at));
  }
  if (corners_.empty()) Stop("A face without corners");
  // Passes a span of corners_, which the next face clears: a receiver that keeps the corners must
  // copy them.
  to_.Face({corners_, first_line_, label});
}

}  // namespace shapeobj
