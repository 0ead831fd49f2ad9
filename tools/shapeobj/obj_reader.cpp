#include "shapeobj/obj_reader.hpp"

#include <charconv>
#include <cmath>

#include "fields/number_format.hpp"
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
  std::string_view Next() {
    while (pos_ < text_.size() && IsBlank(text_[pos_]))
      ++pos_;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_]))
      ++pos_;
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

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
  const bool known = keyword == "V01" || keyword == "V02" || keyword == "F01" || keyword == "F02";
  if (!known) return {};
  auto id_word = words.Next();
  if (!id_word.empty() && id_word.back() == ':') id_word.remove_suffix(1);
  std::int64_t id;
  if (!ParseIndex(id_word, id) || id < -2147483648LL || id > 2147483647LL) return {};
  // The keywords are kept as views of constants, not of the text.
  constexpr std::string_view kKeywords[] = {"V01", "V02", "F01", "F02"};
  for (const auto k : kKeywords) {
    if (k == keyword) return {k, static_cast<std::int32_t>(id)};
  }
  return {};
}

class Reader {
 public:
  explicit Reader(const std::string& name) : name_(name) {}

  void Statement(std::string_view text, std::int64_t line) {
    line_ = line;
    const auto hash = text.find('#');
    Words words(text.substr(0, hash));
    const auto keyword = words.Next();
    if (keyword.empty()) {
      if (hash == std::string_view::npos) return;
      const auto label = ParseLabel(text.substr(hash + 1));
      if (label.keyword.empty()) return;
      (label.keyword[0] == 'V' ? vertex_label_ : face_label_) = label;
      return;
    }
    if (keyword == "v") {
      Vertex(words);
    } else if (keyword == "f" || keyword == "l" || keyword == "p") {
      Face(words);
    }
  }

  ObjFile Take() { return std::move(file_); }

 private:
  [[noreturn]] void Stop(std::string message) const {
    toolkit::QuickEnd(std::move(message), toolkit::Location::InText(name_, line_));
  }

  void Vertex(Words& words) {
    ObjVertex v{{}, line_, vertex_label_};
    vertex_label_ = {};
    for (auto& value : v.coord) {
      const auto word = words.Next();
      if (word.empty()) Stop("A vertex (v) needs three coordinates");
      if (!ParseDouble(word, value)) Stop("Invalid number in a vertex (v): " + std::string(word));
    }
    file_.vertices.push_back(v);
  }

  void Face(Words& words) {
    ObjFace face{{}, line_, face_label_};
    face_label_ = {};
    for (auto word = words.Next(); !word.empty(); word = words.Next()) {
      const auto index_word = word.substr(0, word.find('/'));
      std::int64_t index;
      if (!ParseIndex(index_word, index) || index == 0) {
        Stop("Invalid vertex index in a face: " + std::string(word));
      }
      const auto count = static_cast<std::int64_t>(file_.vertices.size());
      // Negative: counted back from the last vertex so far.
      const std::int64_t at = index > 0 ? index - 1 : count + index;
      if (at < 0 || at >= count) {
        std::string message = "A face names the vertex " + std::string(index_word) + " of ";
        toolkit::AppendNumber(message, count, 0);
        Stop(message + " so far");
      }
      face.corners.push_back(static_cast<std::uint32_t>(at));
    }
    if (face.corners.empty()) Stop("A face without corners");
    file_.faces.push_back(std::move(face));
  }

  const std::string& name_;
  std::int64_t line_ = 0;
  ObjLabel vertex_label_;
  ObjLabel face_label_;
  ObjFile file_;
};

}  // namespace

ObjFile ReadObj(std::string_view text, const std::string& name) {
  Reader reader(name);
  std::string joined;  // a statement continued over lines
  std::int64_t line = 0;
  std::int64_t first_line = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view part = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line;
    if (!part.empty() && part.back() == '\r') part.remove_suffix(1);
    if (joined.empty()) first_line = line;
    if (!part.empty() && part.back() == '\\' && !text.empty()) {
      joined.append(part.substr(0, part.size() - 1)).push_back(' ');
      continue;
    }
    if (joined.empty()) {
      reader.Statement(part, first_line);
    } else {
      joined.append(part);
      reader.Statement(joined, first_line);
      joined.clear();
    }
  }
  return reader.Take();
}

}  // namespace shapeobj
