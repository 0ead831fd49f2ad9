/*
 * Writes and reads what frames the records of a flavor and vertex file pair. InitFiles puts out
 * both banners and the type line; on the way back GetFileType has to consume that line before
 * NextKeyword is called for record after record.
 */
#include "definitions/def_framing.hpp"

#include <span>

#include "fields/number_format.hpp"
#include "formats/definition_grammar.hpp"
#include "stop/fatal.hpp"

namespace toolkit {
namespace grammar = formats::grammar;
namespace {

void WriteBanner(TextWriter& out, std::span<const std::string_view> banner) {
  for (std::string_view line : banner) {
    out.Write(line);
    out.EndLine();
  }
}

}  // namespace

void InitFiles(TextWriter& flavor, TextWriter& vertex, int type) {
  WriteBanner(flavor, grammar::kFlavorBanner);
  WriteBanner(vertex, grammar::kVertexBanner);
  vertex.Write(grammar::kTypeLine.keyword);
  vertex.Write(grammar::LeadText(grammar::kTypeLine.lead));
  // The number goes straight into the writer's buffer, so it has to come after the keyword and
  // before EndLine.
  AppendNumber(vertex.Buffer(), type, grammar::kTypeLine.first_width);
  vertex.EndLine();
}

int GetFileType(TextReader& vertex) {
  int type = 0;
  while (type == 0) {
    const auto word = vertex.ReadWord();
    if (grammar::IsComment(word)) {
      vertex.SkipLine();
    } else if (word == grammar::kTypeKeyword) {
      const auto number = vertex.ReadWord();
      std::int64_t value = 0;
      // The limits are those of a 32-bit int, so the cast to int below loses nothing.
      if (!ParseWholeNumber(number, -2147483648LL, 2147483647LL, value)) {
        // A word that is no whole number ("1.5", "one") is a wrong number,
        // as in every other field; a type line without one leaves the type
        // undefined.
        vertex.Stop(number.empty() ? "Type of file not defined"
                                   : "Invalid number in " + vertex.label());
      }
      type = static_cast<int>(value);
    } else {
      // An empty word means the text ran out, and then the stop carries no location.
      StopRun("Type of file not defined", word.empty() ? Location{} : vertex.Where());
    }
  }
  return type;
}

bool NextKeyword(TextReader& reader, std::string_view& keyword) {
  for (;;) {
    if (reader.End()) return false;
    keyword = reader.ReadWord();
    // A tail that yields no word ends the records as well, so callers don't get an empty keyword.
    if (keyword.empty()) return false;
    if (!grammar::IsComment(keyword)) return true;
    reader.SkipLine();
  }
}

}  // namespace toolkit
