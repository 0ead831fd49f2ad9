// What a terminal shows: the banner, step outcomes at their status
// positions, and the screen texts of the fatal stops.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.hpp"
#include "console/steps.hpp"
#include "console/stop_report.hpp"
#include "stop/fatal.hpp"
#include "support/vt_screen.hpp"

namespace {

using testing_support::Shown;
using testing_support::VtScreen;
using toolkit::FatalStop;
using toolkit::Screen;

TEST(TerminalScreen, BannerAndRule) {
  for (const char* title : {"Unshape v6.0", "Reshape v5.21", "T"}) {
    Screen screen(Screen::Mode::Terminal);
    screen.Print("left over from before\n");
    screen.PrintHeader(title);
    const auto vt = Shown(screen);
    EXPECT_EQ(vt.At(22, 2, 6 + static_cast<int>(std::string(title).size())),
              std::string("** ") + title + " **");
    EXPECT_EQ(vt.Row(5), std::string(78, '-'));
    EXPECT_EQ(vt.Row(6), "");  // the screen was cleared, the cursor waits on row 6
    EXPECT_EQ(vt.Row(1).substr(0, 1), " ");
  }
}

TEST(TerminalScreen, ProgressThenErrorAtTheStatusColumn) {
  Screen screen(Screen::Mode::Terminal);
  screen.PrintHeader("Unshape v6.0");
  const toolkit::StepLine line{"Processing      car.3do [N2 3DO File] ", {39, 6}, {39, 6}, true};
  toolkit::ScreenSteps steps(screen, std::span(&line, 1));
  steps.Begin(0);
  steps.Progress(0, 200);
  steps.Progress(200, 200);
  EXPECT_EQ(Shown(screen).Row(6), "Processing      car.3do [N2 3DO File] 100%");
  ReportFatalStop(screen, FatalStop(FatalStop::Kind::Conversion, "Unexpected value: 22 at 33"));
  const auto vt = Shown(screen);
  EXPECT_EQ(vt.Row(6), "Processing      car.3do [N2 3DO File] ERROR");
  EXPECT_EQ(vt.Row(7), "Unexpected value: 22 at 33");
  EXPECT_EQ(vt.Row(8), std::string(78, '-'));
  EXPECT_EQ(vt.Row(9), "Couldn't finish conversion");
}

TEST(TerminalScreen, StopWithoutStatusPositionPrintsAtTheCursor) {
  Screen screen(Screen::Mode::Terminal);
  screen.PrintHeader("Unshape v6.0");
  screen.Print("Reading flavors ... ");
  // No step open: at the cursor, and a text location's byte is not shown.
  toolkit::Location where = toolkit::Location::InText("flavor.def", 9);
  where.byte = 300;
  ReportFatalStop(
      screen, FatalStop(FatalStop::Kind::Conversion, "Unexpected end of file in F01 at 36", where));
  const auto vt = Shown(screen);
  EXPECT_EQ(vt.Row(6), "Reading flavors ... ERROR");
  EXPECT_EQ(vt.Row(7), "Unexpected end of file in F01 at 36");
  EXPECT_EQ(vt.Row(8), "flavor.def, line 9, byte 300");
  EXPECT_EQ(vt.At(70, 4, 8), "        ");
}

TEST(TerminalScreen, CheckShowsThePositionOnRowFour) {
  Screen screen(Screen::Mode::Terminal);
  screen.PrintHeader("Reshape v5.21");
  screen.Print("Creating Temp File ... DONE\nCreating Header ...... DONE\n");
  const toolkit::StepLine line{"Reading Vertices ..... ", {24, 8}, {24, 8}, true};
  toolkit::ScreenSteps steps(screen, std::span(&line, 1));
  steps.Begin(0);
  toolkit::Location where = toolkit::Location::InText("vertex.def", 7, "V03");
  where.byte = 1234;
  ReportFatalStop(screen,
                  FatalStop(FatalStop::Kind::Conversion, "Unknown keyword in VERTEX.TXT", where));
  const auto vt = Shown(screen);
  EXPECT_EQ(vt.At(70, 4, 9), "byte 1234");
  // A position too long to end by column 79 starts further left.
  Screen wide(Screen::Mode::Terminal);
  wide.Check(12800000);
  EXPECT_EQ(Shown(wide).At(67, 4, 13), "byte 12800000");
  EXPECT_EQ(vt.Row(8), "Reading Vertices ..... ERROR");
  EXPECT_EQ(vt.Row(9), "Unknown keyword in VERTEX.TXT");
  EXPECT_EQ(vt.Row(10), "vertex.def, line 7, byte 1234: \"V03\"");
}

// The line after a file error gives the system's reason in plain words.
TEST(StopReport, FileErrorsSayWhy) {
  const std::pair<int, const char*> cases[] = {
      {ENOENT, "a.3do: no such file"},
      {EACCES, "a.3do: permission denied"},
      {EISDIR, "a.3do: a folder, not a file"},
      {ENOTDIR, "a.3do: a part of its path is not a folder"},
      {ELOOP, "a.3do: a link that is not followed"},
      {ENOSPC, "a.3do: no room left on the disk"},
      {EFBIG, "a.3do: larger than the system allows"},
      {EROFS, "a.3do: the file system is read-only"},
  };
  for (const auto& [error, line] : cases) {
    SCOPED_TRACE(line);
    Screen screen(Screen::Mode::Log);
    try {
      errno = error;
      toolkit::StopCantOpen("a.3do");
    } catch (const FatalStop& stop) {
      ReportFatalStop(screen, stop);
    }
    EXPECT_EQ(screen.Captured(),
              "ERROR: Can't open file:        a.3do\n" + std::string(line) + "\n\n");
  }
  // No reason known: no line; no name: it says so.
  EXPECT_EQ(toolkit::ReasonLine("a.3do", 0), "");
  EXPECT_EQ(toolkit::ReasonLine("", ENOENT), "An empty name names no file");
  try {
    toolkit::StopCantOpenBecause("a.3do", "read-only");
  } catch (const FatalStop& stop) {
    EXPECT_EQ(stop.lines(), std::vector<std::string>{"a.3do: read-only"});
  }
}

// In a log the step open at a file error gets its ERROR mark on standard
// output, and the message goes to standard error; on a terminal the
// message itself stands at the step, as ever.
TEST(StopReport, FileErrorAtAStepMarksItInALog) {
  Screen log(Screen::Mode::Log);
  log.Print("Checking Files ... ");
  log.OpenStep({19, 6});
  ReportFatalStop(log, FatalStop(FatalStop::Kind::CantWrite, "oval.txt"));
  EXPECT_EQ(log.Captured(), "Checking Files ... ERROR\nERROR: Can't write file:     oval.txt\n\n");
  EXPECT_EQ(log.CapturedErrors(), "ERROR: Can't write file:     oval.txt\n\n");
  Screen terminal(Screen::Mode::Terminal);
  terminal.Print("Checking Files ... ");
  terminal.OpenStep({20, 1});
  ReportFatalStop(terminal, FatalStop(FatalStop::Kind::CantWrite, "oval.txt"));
  EXPECT_EQ(Shown(terminal).Row(1), "Checking Files ... ERROR: Can't write file:     oval.txt");
}

TEST(TerminalScreen, FileErrorNameRightAlignedIn12Columns) {
  Screen screen(Screen::Mode::Log);
  ReportFatalStop(screen, FatalStop(FatalStop::Kind::CantOpen, "a.3do"));
  EXPECT_EQ(screen.Captured(), "ERROR: Can't open file:        a.3do\n\n");
  Screen log(Screen::Mode::Log);
  ReportFatalStop(log, FatalStop(FatalStop::Kind::CommandLine, "     unshape <3do file>"));
  EXPECT_EQ(log.Captured(), "Syntax error:\n     unshape <3do file>\n\n");
}

// A step whose ERROR follows the cursor: the byte position moves left so
// that ERROR ends on row 4 by column 79.
TEST(TerminalScreen, ErrorAfterThePositionFitsOnRowFour) {
  Screen screen(Screen::Mode::Terminal);
  screen.PrintHeader("Reshape v5.21");
  screen.Print("Creating Temp File ... DONE\n");
  const toolkit::StepLine line{"Creating Header ...... ", {24, 7}, {}};
  toolkit::ScreenSteps steps(screen, std::span(&line, 1));
  steps.Begin(0);
  toolkit::Location where = toolkit::Location::InText("flavor.def", 5, "XYZ");
  where.byte = 243;
  ReportFatalStop(screen,
                  FatalStop(FatalStop::Kind::Conversion, "Unknown keyword in FLAVOR.TXT", where));
  const auto vt = Shown(screen);
  EXPECT_EQ(vt.At(67, 4, 13), "byte 243ERROR");
  EXPECT_EQ(vt.At(80, 4, 1), " ");
  EXPECT_EQ(vt.Row(5).rfind("Unknown keyword in FLAVOR.TXT", 0), 0u);
}

// On a terminal a line longer than 79 columns is broken at its blanks (a
// word alone longer than that is cut); a log keeps it whole.
TEST(TerminalScreen, LongLinesWrapAtWords) {
  EXPECT_EQ(toolkit::WrapLines("a bb ccc dddd", 6), "a bb\nccc\ndddd");
  EXPECT_EQ(toolkit::WrapLines("abcdefgh ij\nk\n", 4), "abcd\nefgh\nij\nk\n");
  EXPECT_EQ(toolkit::WrapLines("é é é", 3), "é é\né");  // columns, not bytes
  const std::string message =
      "README.md is not a 3DO object: its N1 header gives a record area of 1752375331 bytes, "
      "and the file has 2104";
  Screen screen(Screen::Mode::Terminal);
  screen.PrintHeader("Unshape v6.0");
  ReportFatalStop(screen, FatalStop(FatalStop::Kind::Conversion, message));
  const auto vt = Shown(screen);
  EXPECT_EQ(vt.Row(7),
            "README.md is not a 3DO object: its N1 header gives a record area of 1752375331");
  EXPECT_EQ(vt.Row(8), "bytes, and the file has 2104");
  Screen log(Screen::Mode::Log);
  ReportFatalStop(log, FatalStop(FatalStop::Kind::Conversion, message));
  EXPECT_EQ(log.Captured().substr(0, 6 + message.size() + 1), "ERROR\n" + message + "\n");
}

// A step at the cursor shows its percentage right after its label once it
// has run for a while; DONE covers it.
TEST(TerminalScreen, ProgressAtTheCursorStaysAfterTheLabel) {
  Screen screen(Screen::Mode::Terminal);
  screen.PrintHeader("Unshape v6.0");
  screen.WriteProgress(0, 0, 0, 0);  // nothing before a step
  screen.Print("Reading flavors ... ");
  screen.WriteProgress(0, 0, 45, 100);
  EXPECT_EQ(Shown(screen).Row(6), "Reading flavors ... 45%");
  screen.WriteProgress(0, 0, 100, 100);
  EXPECT_EQ(Shown(screen).Row(6), "Reading flavors ... 100%");
  screen.Writexy(0, 0, "DONE\n");
  EXPECT_EQ(Shown(screen).Row(6), "Reading flavors ... DONE");
}

TEST(TerminalScreen, MovesOffTheScreenLeaveTheCursor) {
  Screen screen(Screen::Mode::Terminal);
  screen.PrintHeader("X");
  screen.Print("abc");
  screen.Writexy(81, 6, "d");
  screen.Writexy(5, 26, "e");
  screen.Writexy(0, 0, "f");
  EXPECT_EQ(Shown(screen).Row(6), "abcdef");
}

TEST(Screen, BannerTitleAtColumn22AndLogForm) {
  toolkit::Screen screen(toolkit::Screen::Mode::Log);
  screen.PrintHeader("Unshape v6.0");
  screen.WriteProgress(39, 6, 5, 10);  // nothing in a log
  screen.Check(77);                    // nothing in a log
  const std::string& text = screen.Captured();
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  // Row 2: 21 columns of logo (box-drawing characters are 3 bytes, one column each).
  const auto row2_start = text.find('\n') + 1;
  const auto title = text.find("** Unshape v6.0 ** \n");
  ASSERT_NE(title, std::string::npos);
  std::size_t columns = 0;
  for (std::size_t i = row2_start; i < title; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++columns;
  }
  EXPECT_EQ(columns, 21u);
  EXPECT_NE(text.find(std::string(78, '-') + "\n"), std::string::npos);
}

}  // namespace
