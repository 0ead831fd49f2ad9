// What a terminal shows: the banner, step outcomes at their status
// positions, and the screen texts of the fatal stops.
#include <gtest/gtest.h>

#include "commands/commands.hpp"
#include "console/screen.hpp"
#include "console/steps.hpp"
#include "console/stop_report.hpp"
#include "stop/fatal.hpp"
#include "support/vt_screen.hpp"

namespace {

using testing_support::VtScreen;
using toolkit::FatalStop;
using toolkit::Screen;

// Replays everything the screen has captured so far into a fresh terminal, so a test can look at
// one stage, go on printing and look again: the later call still sees the rows drawn before the
// first.
VtScreen Show(const Screen& screen) {
  VtScreen vt;
  vt.Feed(screen.Captured());
  return vt;
}

TEST(TerminalScreen, BannerAndRule) {
  for (const char* title : {"Unshape v6.0", "Reshape v5.21", "T"}) {
    Screen screen(Screen::Mode::Terminal);
    screen.Print("left over from before\n");
    screen.PrintHeader(title);
    const auto vt = Show(screen);
    // At takes column, row and width. The stars and spaces add 6 to the title's length, so "T" is
    // read as the 7 characters "** T **".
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
  // The label is 38 characters long and starts at column 1, which puts the status at column 39. A
  // changed label needs a changed position.
  const toolkit::StepLine line{"Processing      car.3do [N2 3DO File] ", {39, 6}, {39, 6}, true};
  toolkit::ScreenSteps steps(screen, std::span(&line, 1));
  steps.Begin(0);
  steps.Progress(0, 200);
  steps.Progress(200, 200);
  EXPECT_EQ(Show(screen).Row(6), "Processing      car.3do [N2 3DO File] 100%");
  // The step is still open, so the outcome goes to its status position: the five letters of ERROR
  // cover the four of "100%", and the message starts on the row below.
  ReportFatalStop(screen, FatalStop(FatalStop::Kind::QuickEnd, "Unexpected value: 22 at 33"));
  const auto vt = Show(screen);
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
      screen, FatalStop(FatalStop::Kind::QuickEnd, "Unexpected end of file in F01 at 36", where));
  const auto vt = Show(screen);
  EXPECT_EQ(vt.Row(6), "Reading flavors ... ERROR");
  EXPECT_EQ(vt.Row(7), "Unexpected end of file in F01 at 36");
  EXPECT_EQ(vt.Row(8), "flavor.def, line 9, byte 300");
  // These 8 cells would hold "byte 300" if the position were shown as it is for an open step.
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
                  FatalStop(FatalStop::Kind::QuickEnd, "Unknown keyword in VERTEX.TXT", where));
  const auto vt = Show(screen);
  EXPECT_EQ(vt.At(70, 4, 9), "byte 1234");
  // A position too long to end by column 79 starts further left.
  Screen wide(Screen::Mode::Terminal);
  wide.Check(12800000);
  EXPECT_EQ(Show(wide).At(67, 4, 13), "byte 12800000");
  EXPECT_EQ(vt.Row(8), "Reading Vertices ..... ERROR");
  EXPECT_EQ(vt.Row(9), "Unknown keyword in VERTEX.TXT");
  EXPECT_EQ(vt.Row(10), "vertex.def, line 7, byte 1234: \"V03\"");
}

TEST(TerminalScreen, FileErrorNameRightAlignedIn12Columns) {
  Screen screen(Screen::Mode::Log);
  ReportFatalStop(screen, FatalStop(FatalStop::Kind::FileError, "a.3do"));
  // One space follows the colon, then 7 more pad the 5 characters of "a.3do" to 12.
  EXPECT_EQ(screen.Captured(), "ERROR: Can't open file:        a.3do\n\n");
  Screen log(Screen::Mode::Log);
  ReportFatalStop(log, FatalStop(FatalStop::Kind::Syntax, "     unshape <3do file>"));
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
                  FatalStop(FatalStop::Kind::QuickEnd, "Unknown keyword in FLAVOR.TXT", where));
  const auto vt = Show(screen);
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
  ReportFatalStop(screen, FatalStop(FatalStop::Kind::QuickEnd, message));
  const auto vt = Show(screen);
  EXPECT_EQ(vt.Row(7),
            "README.md is not a 3DO object: its N1 header gives a record area of 1752375331");
  EXPECT_EQ(vt.Row(8), "bytes, and the file has 2104");
  Screen log(Screen::Mode::Log);
  ReportFatalStop(log, FatalStop(FatalStop::Kind::QuickEnd, message));
  EXPECT_EQ(log.Captured().substr(0, 6 + message.size() + 1), "ERROR\n" + message + "\n");
}

// A helper writes below the step's row; DONE or ERROR stays on that row,
// and the stop's message follows the helper's line.
TEST(TerminalScreen, AHelpersLineStandsBelowItsStep) {
  for (const bool fails : {false, true}) {
    Screen screen(Screen::Mode::Terminal);
    screen.PrintHeader("Trackfit v2.0");
    const toolkit::StepLine line{"Creating Temp File ... ", {}, {}};
    toolkit::ScreenSteps steps(screen, std::span(&line, 1));
    steps.Begin(0);
    toolkit::HelperWaitShown waiting(screen, line.label);
    waiting.Begin("slotfill");
    EXPECT_EQ(Show(screen).Row(6), "Creating Temp File ... Waiting for slotfill ...");
    if (!fails) {
      waiting.End();
      steps.Done();
      screen.Print("Creating Header ... DONE\n");
      const auto vt = Show(screen);
      EXPECT_EQ(vt.Row(6), "Creating Temp File ... DONE");
      EXPECT_EQ(vt.Row(7), "Creating Header ... DONE");
      continue;
    }
    screen.Print("Runtime error 005 at 0000:0011.\r\n");  // as slotfill writes it
    waiting.End();
    ReportFatalStop(screen, FatalStop(FatalStop::Kind::QuickEnd, "Couldn't create offsets.tmp"));
    const auto vt = Show(screen);
    EXPECT_EQ(vt.Row(6), "Creating Temp File ... ERROR");
    EXPECT_EQ(vt.Row(7), "Runtime error 005 at 0000:0011.");
    EXPECT_EQ(vt.Row(8), "Couldn't create offsets.tmp");
  }
}

// A step at the cursor shows its percentage right after its label once it
// has run for a while; DONE covers it.
TEST(TerminalScreen, ProgressAtTheCursorStaysAfterTheLabel) {
  Screen screen(Screen::Mode::Terminal);
  screen.PrintHeader("Unshape v6.0");
  screen.WriteProgress(0, 0, 0, 0);  // nothing before a step
  screen.Print("Reading flavors ... ");
  screen.WriteProgress(0, 0, 45, 100);
  EXPECT_EQ(Show(screen).Row(6), "Reading flavors ... 45%");
  screen.WriteProgress(0, 0, 100, 100);
  EXPECT_EQ(Show(screen).Row(6), "Reading flavors ... 100%");
  screen.Writexy(0, 0, "DONE\n");
  EXPECT_EQ(Show(screen).Row(6), "Reading flavors ... DONE");
}

// Columns run from 1 to 80 and rows from 1 to 25. A target outside them drops only the move: the
// text is still printed, right after what came before.
TEST(TerminalScreen, MovesOffTheScreenLeaveTheCursor) {
  Screen screen(Screen::Mode::Terminal);
  screen.PrintHeader("X");
  screen.Print("abc");
  screen.Writexy(81, 6, "d");
  screen.Writexy(5, 26, "e");
  screen.Writexy(0, 0, "f");
  EXPECT_EQ(Show(screen).Row(6), "abcdef");
}

}  // namespace
