/*
 * Prints the line for a file name and decides what happens when the name would not read back as
 * one word. PrintFileName has CheckFileName judge the name before it writes anything, so a stop
 * leaves no half-made line; the conversion's mode chooses between stopping, warning and passing in
 * silence.
 */
#include "readers/record_printer.hpp"

namespace readers {

void StopTruncated(std::string_view what, std::int64_t offset) {
  std::string message = "Unexpected end of file in ";
  message.append(what);
  message.append(" at ");
  toolkit::AppendNumber(message, offset, 0);
  toolkit::StopRun(std::move(message));
}

namespace {

// What in a name keeps reshape from reading it back as the same word, and
// what reshape makes of it; null for a name that reads back.
const char* Unreadable(std::string_view name) {
  if (name.empty()) return "is empty; reshape will read the next word in its place";
  // A Ctrl-Z ends the text of a definition file wherever it stands.
  if (name.find('\x1a') != std::string_view::npos) {
    // This test comes before the loop, so a Ctrl-Z is reported even when a blank stands earlier in
    // the name.
    return "holds a Ctrl-Z; reshape will read flavor.def only up to it";
  }
  // The first character that matches decides the reason: a name with a blank and then a tab is
  // reported for the blank.
  for (const char ch : name) {
    switch (ch) {
      case ' ':
        return "holds a blank; reshape will read it as more than one word";
      case '\t':
        return "holds a tab; reshape will read it as more than one word";
      case '\n':
      case '\r':
        return "holds a line end; reshape will read it as more than one word";
      case '\v':
        return "holds a vertical tab; reshape will read it as more than one word";
      case '\f':
        return "holds a form feed; reshape will read it as more than one word";
      default:
        break;
    }
  }
  return nullptr;
}

}  // namespace

// Returns null for a name that reads back, otherwise the reason as a string literal, which the
// caller need not free. MustReadBackWhole stops on an empty name as well; MustReadBack lets that
// one through and returns its reason.
const char* CheckFileName(FileNames names, std::string_view name, std::int64_t offset) {
  const char* what = Unreadable(name);
  if (what == nullptr) return nullptr;
  const bool stops =
      names == FileNames::MustReadBackWhole || (names == FileNames::MustReadBack && !name.empty());
  if (stops) {
    std::string message = "File name at ";
    toolkit::AppendNumber(message, offset, 0);
    message.append(" cannot be written as one word");
    toolkit::StopRun(std::move(message));
  }
  return what;
}

void PrintFileName(Conversion& c, std::string_view name, std::int64_t offset) {
  if (const char* what = CheckFileName(c.names, name, offset)) {
    // Under MustReadBack an empty name gets here with a reason too, and is printed without a
    // warning.
    if (c.names == FileNames::AsTheyAre) {
      std::string warning = "the file name at ";
      toolkit::AppendNumber(warning, offset, 0);
      warning.push_back(' ');
      warning.append(what);
      c.warnings.Add(std::move(warning));
    }
  }
  constexpr auto& kForm = formats::grammar::kFileLine;
  c.flavor.Write(kForm.keyword);
  c.flavor.Write(formats::grammar::LeadText(kForm.lead));
  toolkit::AppendPadded(c.flavor.Buffer(), name, formats::grammar::kFileNameWidth);
  c.flavor.EndLine();
}

}  // namespace readers
