#include "console/stop_report.hpp"

#include "console/screen.hpp"
#include "fields/number_format.hpp"

namespace toolkit {
namespace {

// The lines that explain the stop, then the note.
void AppendExplanation(std::string& text, const FatalStop& stop) {
  for (const auto& line : stop.lines())
    text += line + "\n";
  if (!stop.note().empty()) text += stop.note() + "\n";
}

}  // namespace

std::string TryHelpLine(std::string_view program) {
  std::string line = "Try \"";
  line.append(program).append(" --help\" for more.\n");
  return line;
}

void ReportFatalStop(Screen& screen, const FatalStop& stop, const StopContext& context) {
  std::string text;
  switch (stop.kind()) {
    case FatalStop::Kind::Conversion: {
      // A stop in a text file shows the reader's byte position too, while a
      // step reads it.
      const auto step = screen.open_step();
      const Location& where = stop.where();
      // ERROR at the cursor follows the byte position on its row.
      const bool at_cursor = !step || (step->column == 0 && step->row == 0);
      const bool below_helper = step && screen.HelperRowMade();
      if (step && where.in_text() && where.byte) {
        screen.Check(*where.byte, at_cursor && !below_helper ? 5 : 0);
      }
      if (below_helper) {
        // The helper's lines stand below the step's row; the message
        // follows them.
        screen.WriteKeepingCursor(*step, "ERROR");
      } else {
        screen.Writexy(step ? step->column : 0, step ? step->row : 0, "ERROR\n");
      }
      text = stop.message() + "\n";
      if (!where.empty()) text += where.Text() + "\n";
      AppendExplanation(text, stop);
      if (context.conversion) {
        text += Screen::Rule();
        text += "Couldn't finish conversion\n";
      }
      text += "\n";
      break;
    }
    case FatalStop::Kind::CantOpen:
    case FatalStop::Kind::CantWrite: {
      // In a log the open step gets its ERROR mark on standard output, as
      // a stop of any other kind gives it; on a terminal the message itself
      // stands at the step.
      const auto step = screen.open_step();
      if (step && !screen.IsTerminal()) screen.Writexy(step->column, step->row, "ERROR\n");
      text = stop.kind() == FatalStop::Kind::CantOpen ? "ERROR: Can't open file: "
                                                      : "ERROR: Can't write file: ";
      AppendPadded(text, stop.message(), 12);
      text += "\n";
      AppendExplanation(text, stop);
      text += "\n";
      break;
    }
    case FatalStop::Kind::CommandLine:
      text = "Syntax error:\n" + stop.message() + "\n";
      AppendExplanation(text, stop);
      if (!context.program.empty()) text += TryHelpLine(context.program);
      text += "\n";
      break;
  }
  screen.PrintError(text);
  screen.Flush();
}

}  // namespace toolkit
