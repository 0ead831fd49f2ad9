#include "definitions/def_framing.hpp"

#include "fields/number_format.hpp"
#include "stop/fatal.hpp"

namespace toolkit {
namespace {

constexpr std::string_view kStars = "REM ******************************************************";
constexpr std::string_view kComments = "REM     You can put any comments using the REM keyword    ";

void WriteBanner(TextWriter& out, std::string_view third) {
  for (std::string_view line : {kStars, kComments, third, kStars}) {
    out.Write(line);
    out.EndLine();
  }
}

}  // namespace

void InitFiles(TextWriter& flavor, TextWriter& vertex, int type) {
  WriteBanner(flavor, "REM This TXT file allows you to change flavor definitions ");
  WriteBanner(vertex, "REM This TXT file allows you to change vertex definitions ");
  vertex.Write("TYP ");
  AppendNumber(vertex.Buffer(), type, 0);
  vertex.EndLine();
}

int GetFileType(TextReader& vertex) {
  int type = 0;
  while (type == 0) {
    const auto word = vertex.ReadWord();
    if (word == "REM") {
      vertex.SkipLine();
    } else if (word == "TYP") {
      const auto number = vertex.ReadWord();
      std::int64_t value = 0;
      if (!ParseWholeNumber(number, -2147483648LL, 2147483647LL, value)) {
        // A word that is no whole number ("1.5", "one") is a wrong number,
        // as in every other field; a type line without one leaves the type
        // undefined.
        vertex.Stop(number.empty() ? "Type of file not defined"
                                   : "Invalid number in " + vertex.label());
      }
      type = static_cast<int>(value);
    } else {
      QuickEnd("Type of file not defined", word.empty() ? Location{} : vertex.Where());
    }
  }
  return type;
}

bool NextKeyword(TextReader& reader, std::string_view& keyword) {
  for (;;) {
    if (reader.End()) return false;
    keyword = reader.ReadWord();
    if (keyword.empty()) return false;
    if (keyword != "REM") return true;
    reader.SkipLine();
  }
}

}  // namespace toolkit
