#include <exception>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "binary/binary_writer.hpp"
#include "console/screen.hpp"
#include "fuzz/properties/bounds.hpp"
#include "fuzz/properties/properties.hpp"
#include "ids/id_table.hpp"
#include "reshape/driver.hpp"
#include "stop/fatal.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"
#include "unshape/driver.hpp"

namespace fuzzing {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Texts {
  std::string flavor;
  std::string vertex;
};

// One conversion's outcome: done, stopped (a fatal stop), or failed (any
// other exception, which breaks the first property).
enum class Outcome { Done, Stopped, Failed };

struct Result {
  Outcome outcome = Outcome::Done;
  std::string failure;  // or, for a stop, its message and place
};

// words_ahead: the readers find their words before the build, as the
// program does while slotfill runs.
Result Reshape(const Texts& texts, Bytes& bytes, bool words_ahead = false) {
  toolkit::Screen screen(toolkit::Screen::Mode::Log);
  toolkit::TextReader flavor("flavor.def", "FLAVOR.TXT", texts.flavor);
  toolkit::TextReader vertex("vertex.def", "VERTEX.TXT", texts.vertex);
  if (words_ahead) {
    // flavor.def's words in two parts, cut in the middle, as a run finds
    // those of a large one.
    const int parts = flavor.PrepareWords(0);
    for (int part = 0; part < parts; ++part)
      flavor.IndexWordsPart(part);
    flavor.JoinWords();
    vertex.IndexWords();
  }
  auto table = ids::IdTable::InMemory();
  toolkit::BinaryWriter out;
  try {
    reshape::Build(screen, flavor, vertex, table, out);
  } catch (const toolkit::FatalStop& stop) {
    return {Outcome::Stopped, stop.message() + " / " + stop.where().Text()};
  } catch (const std::exception& e) {
    return {Outcome::Failed,
            std::string("reshape ended with an exception other than a fatal stop: ") + e.what()};
  }
  bytes = out.Bytes();
  return {};
}

Result Unshape(const Bytes& bytes, Texts& texts) {
  toolkit::Screen screen(toolkit::Screen::Mode::Log);
  toolkit::TextWriter flavor, vertex;
  try {
    readers::Convert(screen, bytes, "object.3do", flavor, vertex);
  } catch (const toolkit::FatalStop&) {
    return {Outcome::Stopped, {}};
  } catch (const std::exception& e) {
    return {Outcome::Failed,
            std::string("unshape ended with an exception other than a fatal stop: ") + e.what()};
  }
  texts = {flavor.Text(), vertex.Text()};
  return {};
}

// N1 finds its flavors by scanning for codes, so a value that equals a
// flavor code (0x80000000 to 0x80000011, also as the high half of a V02's
// two ints) cannot be told from the start of a flavor: such objects do not
// come back the same by the nature of the format, and the round trip is not
// checked for them.
bool LooksLikeFlavorCode(const std::string& text) {
  toolkit::TextReader reader("", "", text);
  for (;;) {
    const std::string_view word = reader.ReadWord();
    if (word.empty()) return false;
    std::int64_t v;
    if (!toolkit::ParseWholeNumber(word, -2147483648LL, 4294967295LL, v)) continue;
    const auto u = static_cast<std::uint32_t>(v);
    if (u >= 0x80000000u && u <= 0x80000011u) return true;
    if (v == -32768 || v == 32768) return true;
  }
}

// unshape writes a vertex line for every record that a vertex list names
// and a flavor line for every flavor code it finds; a list that names a
// flavor gives that one record two lines with the same ID, and the text can
// no longer say which record a reference means. Such objects are not
// round-trip checked either.
bool HasSharedIds(const Texts& texts) {
  std::unordered_set<std::int64_t> seen;
  for (const std::string* text : {&texts.vertex, &texts.flavor}) {
    toolkit::TextReader reader("", "", *text);
    for (;;) {
      const std::string_view keyword = reader.ReadWord();
      if (keyword.empty()) break;
      if (keyword == "REM" || keyword == "FIL" || keyword == "NUM" || keyword == "TYP") {
        reader.SkipLine();
        continue;
      }
      std::int64_t id;
      if (toolkit::ParseWholeNumber(reader.ReadWord(), -2147483648LL, 4294967295LL, id) &&
          !seen.insert(id).second) {
        return true;
      }
      reader.SkipLine();
    }
  }
  return false;
}

std::string Describe(const char* step, const Result& r) {
  return std::string(step) + ": " + r.failure;
}

}  // namespace

std::string CheckReshape(Input pair) {
  const std::string_view all(reinterpret_cast<const char*>(pair.data()), pair.size());
  const auto zero = all.find('\0');
  const Texts texts{std::string(all.substr(0, zero)), zero == std::string_view::npos
                                                          ? std::string()
                                                          : std::string(all.substr(zero + 1))};

  Bytes first;
  Result r = Reshape(texts, first);
  if (r.outcome == Outcome::Failed) return r.failure;
  // The words found ahead change nothing: the same bytes or the same stop.
  Bytes ahead;
  const Result with_words = Reshape(texts, ahead, true);
  if (with_words.outcome != r.outcome || with_words.failure != r.failure || ahead != first) {
    return "reading the words found ahead gave another result: \"" + with_words.failure +
           "\" instead of \"" + r.failure + "\"";
  }
  if (r.outcome == Outcome::Stopped) return {};
  if (first.size() > ObjectBound(pair.size())) {
    return "reshape wrote " + std::to_string(first.size()) + " bytes for " +
           std::to_string(pair.size()) + " bytes of text";
  }

  // What unshape makes of it is what a user gets back; from there on the
  // round trip must give the same bytes every time.
  Texts normal;
  r = Unshape(first, normal);
  if (r.outcome == Outcome::Failed) return r.failure;
  if (r.outcome == Outcome::Stopped) return "unshape stopped on a file that reshape wrote";
  Bytes second;
  r = Reshape(normal, second);
  if (r.outcome == Outcome::Failed) return r.failure;
  if (r.outcome == Outcome::Stopped) return {};  // not every pair can be written back
  if (LooksLikeFlavorCode(normal.flavor) || LooksLikeFlavorCode(normal.vertex)) return {};
  if (HasSharedIds(normal)) return {};

  Texts again;
  r = Unshape(second, again);
  if (r.outcome != Outcome::Done) return Describe("unshape of a round-tripped file", r);
  Bytes third;
  r = Reshape(again, third);
  if (r.outcome == Outcome::Failed) return r.failure;
  if (r.outcome == Outcome::Stopped) return "reshape stopped on what unshape made of its own file";
  if (third != second) {
    return "unshape then reshape changed a file of " + std::to_string(second.size()) +
           " bytes (now " + std::to_string(third.size()) + ")";
  }
  return {};
}

}  // namespace fuzzing
