/*
 * Turns a textual list of labelled pieces into bytes and can tell which piece an offset falls in.
 * AssembleByHand runs the same Assembler twice: the first pass records where each label lies while
 * references are written as zeros, the second writes the real offsets. Pass splits a piece into
 * fields, Field chooses the encoding by prefix, and Number and Label supply the values. Malformed
 * fields and unknown labels end the work with an exception.
 */
#include "support/hand_layout.hpp"

#include <charconv>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace testing_support {
namespace {

// from_chars accepts neither a plus sign nor a 0x prefix, so both are taken off first: "-0x10" is
// read as 10 in base 16 and negated to -16. Characters left over after the number are an error.
std::int64_t Number(std::string_view text, const std::string& field) {
  int base = 10;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  std::int64_t v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument("not a number: " + field);
  }
  return negative ? -v : v;
}

struct Assembler {
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, std::int64_t, std::less<>> labels;  // file offsets
  std::int64_t base = 0;
  std::vector<std::uint8_t> out;
  std::vector<std::size_t> starts;
  bool resolve = false;  // the second pass: labels are known

  void Put(std::int64_t v, int bytes) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < bytes; ++i)
      out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }

  std::int64_t Label(std::string_view ref, const std::string& field) {
    std::int64_t shift = 0;
    const auto sign = ref.find_first_of("+-");
    if (sign != std::string_view::npos) {
      // The sign stays in the text given to Number, so "name-12" shifts by -12. Label names
      // therefore cannot contain "+" or "-" when they are referred to.
      shift = Number(ref.substr(sign), field);
      ref = ref.substr(0, sign);
    }
    // A label may lie further on and be unknown in the first pass; the zero still takes its four
    // bytes, which keeps the later offsets right.
    if (!resolve) return 0;
    const auto it = labels.find(ref);
    if (it == labels.end()) throw std::invalid_argument("no piece named " + std::string(ref));
    return it->second + shift;
  }

  void Field(const std::string& field) {
    const std::string_view f = field;
    if (f == "^") {
      base = static_cast<std::int64_t>(out.size());
    } else if (f.starts_with("@@")) {
      Put(Label(f.substr(2), field), 4);
    } else if (f.starts_with("@")) {
      Put(Label(f.substr(1), field) - base, 4);
    } else if (f.starts_with("i:")) {
      Put(Number(f.substr(2), field), 2);
    } else if (f.starts_with("b:")) {
      Put(Number(f.substr(2), field), 1);
    } else if (f.starts_with("h:")) {
      const auto hex = f.substr(2);
      if (hex.size() % 2 != 0) throw std::invalid_argument("odd hex digits: " + field);
      for (std::size_t i = 0; i < hex.size(); i += 2)
        Put(Number("0x" + std::string(hex.substr(i, 2)), field), 1);
    } else if (f.starts_with("t:")) {
      out.insert(out.end(), f.begin() + 2, f.end());
    } else if (f.starts_with("n:")) {
      const auto name = f.substr(2);
      if (name.size() > 8) throw std::invalid_argument("name longer than 8: " + field);
      out.insert(out.end(), name.begin(), name.end());
      // Fills up to eight bytes: TRACK has five characters and gets three zeros.
      out.resize(out.size() + 8 - name.size(), 0);
    } else {
      Put(Number(f, field), 4);
    }
  }

  void Pass(std::span<const HandPiece> pieces) {
    out.clear();
    starts.clear();
    for (const auto& piece : pieces) {
      starts.push_back(out.size());
      if (!piece.label.empty()) labels[piece.label] = static_cast<std::int64_t>(out.size());
      std::istringstream fields(piece.fields);
      std::string field;
      // Fields end at white space, so a "t:" text cannot contain a space.
      while (fields >> field)
        Field(field);
    }
  }
};

}  // namespace

std::size_t HandFile::PieceAt(std::size_t offset) const {
  std::size_t piece = 0;
  // With starts 0, 4, 4, 10, offset 4 gives piece 2, because piece 1 is empty; offset 50 gives
  // piece 3.
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // Empty pieces (labels alone) share their start with the next one.
    if (starts[i] <= offset && (i + 1 == starts.size() || starts[i + 1] > starts[i])) piece = i;
  }
  return piece;
}

HandFile AssembleByHand(std::span<const HandPiece> pieces) {
  // Every field has the same size in both passes: the first finds where
  // each piece starts, the second fills in the offsets.
  Assembler a;
  a.Pass(pieces);
  a.resolve = true;
  a.Pass(pieces);
  return HandFile{std::move(a.out), std::move(a.starts)};
}

}  // namespace testing_support
