/*
 * Throws the fatal stops and later turns a caught one into screen text. The throwers pack their
 * arguments into a FatalStop, whose kind decides the layout when ReportFatalStop gets it. Nothing
 * here ends the process, so the stack unwinds between the throw and the report.
 */
#include "toolkit/fatal.hpp"

#include "toolkit/number_format.hpp"
#include "toolkit/screen.hpp"

namespace toolkit {

void QuickEnd(int column, int row, std::string message, std::string where) {
  throw FatalStop(FatalStop::Kind::QuickEnd, column, row, std::move(message), std::move(where));
}

void QuickEnd(int column, int row, std::string message, std::string where,
              std::vector<std::string> lines) {
  FatalStop stop(FatalStop::Kind::QuickEnd, column, row, std::move(message), std::move(where));
  // The lines must be in before the throw, which hands the catcher an object made from this local.
  for (auto& line : lines)
    stop.add_line(std::move(line));
  throw stop;
}

void FileError(std::string name) {
  // The zeros are placeholders: the report reads column and row for a QuickEnd alone.
  throw FatalStop(FatalStop::Kind::FileError, 0, 0, std::move(name));
}

void FileError(std::string name, std::vector<std::string> lines) {
  FatalStop stop(FatalStop::Kind::FileError, 0, 0, std::move(name));
  for (auto& line : lines)
    stop.add_line(std::move(line));
  throw stop;
}

void WriteError(std::string name) {
  throw FatalStop(FatalStop::Kind::WriteError, 0, 0, std::move(name));
}

void SyntaxError(std::string usage) {
  throw FatalStop(FatalStop::Kind::Syntax, 0, 0, std::move(usage));
}

namespace {

// The lines that explain the stop, then the note.
void AppendExplanation(std::string& text, const FatalStop& stop) {
  for (const auto& line : stop.lines())
    text += line + "\n";
  if (!stop.note().empty()) text += stop.note() + "\n";
}

}  // namespace

// For "unshape" this gives: Try "unshape --help" for more.
std::string TryHelpLine(std::string_view program) {
  std::string line = "Try \"";
  line.append(program).append(" --help\" for more.\n");
  return line;
}

void ReportFatalStop(Screen& screen, const FatalStop& stop, const StopContext& context) {
  std::string text;
  switch (stop.kind()) {
    case FatalStop::Kind::QuickEnd:
      // The heading goes out at its own position first; the text built below follows through
      // PrintError.
      screen.Writexy(stop.column(), stop.row(), "ERROR\n");
      text = stop.message() + "\n";
      if (!stop.where().empty()) text += stop.where() + "\n";
      AppendExplanation(text, stop);
      // The closing rule and sentence appear just when the context says a conversion was under
      // way.
      if (context.conversion) {
        text += Screen::Rule();
        text += "Couldn't finish conversion\n";
      }
      text += "\n";
      break;
    case FatalStop::Kind::FileError:
    case FatalStop::Kind::WriteError:
      text = stop.kind() == FatalStop::Kind::FileError ? "ERROR: Can't open file: "
                                                       : "ERROR: Can't write file: ";
      AppendPadded(text, stop.message(), 12);
      text += "\n";
      AppendExplanation(text, stop);
      text += "\n";
      break;
    case FatalStop::Kind::Syntax:
      text = "Syntax error:\n" + stop.message() + "\n";
      AppendExplanation(text, stop);
      // Without a program name there is no command to suggest, so the hint is left out.
      if (!context.program.empty()) text += TryHelpLine(context.program);
      text += "\n";
      break;
  }
  screen.PrintError(text);
  screen.Flush();
}

}  // namespace toolkit
