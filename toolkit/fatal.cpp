#include "toolkit/fatal.hpp"

#include "toolkit/number_format.hpp"
#include "toolkit/screen.hpp"

namespace toolkit {

void QuickEnd(int column, int row, std::string message, std::string where) {
  throw FatalStop(FatalStop::Kind::QuickEnd, column, row, std::move(message), std::move(where));
}

void FileError(std::string name) {
  throw FatalStop(FatalStop::Kind::FileError, 0, 0, std::move(name));
}

void WriteError(std::string name) {
  throw FatalStop(FatalStop::Kind::WriteError, 0, 0, std::move(name));
}

void SyntaxError(std::string usage) {
  throw FatalStop(FatalStop::Kind::Syntax, 0, 0, std::move(usage));
}

void ReportFatalStop(Screen& screen, const FatalStop& stop) {
  std::string text;
  switch (stop.kind()) {
    case FatalStop::Kind::QuickEnd:
      screen.Writexy(stop.column(), stop.row(), "ERROR\n");
      text = stop.message() + "\n";
      if (!stop.where().empty()) text += stop.where() + "\n";
      if (!stop.note().empty()) text += stop.note() + "\n";
      screen.Print(text);
      screen.PrintLine();
      screen.Print("Couldn't finish conversion\n\n");
      break;
    case FatalStop::Kind::FileError:
    case FatalStop::Kind::WriteError:
      text = stop.kind() == FatalStop::Kind::FileError ? "ERROR: Can't open file: "
                                                       : "ERROR: Can't write file: ";
      AppendPadded(text, stop.message(), 12);
      text += "\n";
      if (!stop.note().empty()) text += stop.note() + "\n";
      text += "\n";
      screen.Print(text);
      break;
    case FatalStop::Kind::Syntax:
      screen.Print("Syntax error:\n" + stop.message() + "\n\n");
      break;
  }
  screen.Flush();
}

}  // namespace toolkit
