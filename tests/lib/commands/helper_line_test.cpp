// The line a helper writes on a terminal, below the step that started it.
#include <gtest/gtest.h>

#include <span>

#include "commands/commands.hpp"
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
    EXPECT_EQ(Shown(screen).Row(6), "Creating Temp File ... Waiting for slotfill ...");
    if (!fails) {
      waiting.End();
      steps.Done();
      screen.Print("Creating Header ... DONE\n");
      const auto vt = Shown(screen);
      EXPECT_EQ(vt.Row(6), "Creating Temp File ... DONE");
      EXPECT_EQ(vt.Row(7), "Creating Header ... DONE");
      continue;
    }
    screen.Print("Runtime error 005 at 0000:0011.\r\n");  // as slotfill writes it
    waiting.End();
    ReportFatalStop(screen, FatalStop(FatalStop::Kind::Conversion, "Couldn't create offsets.tmp"));
    const auto vt = Shown(screen);
    EXPECT_EQ(vt.Row(6), "Creating Temp File ... ERROR");
    EXPECT_EQ(vt.Row(7), "Runtime error 005 at 0000:0011.");
    EXPECT_EQ(vt.Row(8), "Couldn't create offsets.tmp");
  }
}

}  // namespace
