// What trackfit accepts as linescale's output: the TXT file with only its
// numbers changed. Whatever linescale makes of a text is accepted; a text
// changed anywhere else is refused, with the line where it differs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commands/commands.hpp"
#include "console/screen.hpp"
#include "linescale/line_scaler.hpp"
#include "trackfit/rescaled_text.hpp"

namespace {

using trackfit::LineNotRescaledFrom;

TEST(RescaledText, WhatLinescaleWritesIsAccepted) {
  const std::string texts[] = {
      "Oval: a small sample track\r\nlength 36000\r\nwidth 800.0\r\npit_lane 2400 -400\r\n",
      "a-5 5-3 +7 x25 _3 1.2.3 10.0.0.1 .5 5x -0.25\n007 +0 -0\n",
      "",
      "no numbers at all",
      "ends with a number 12",
  };
  for (const auto& text : texts) {
    for (const float factor : {1.5f, 0.5f, -1.0f, 0.0f, 1000.0f}) {
      const std::string rescaled = linescale::ScaleNumbers(text, factor, "t.txt");
      EXPECT_EQ(LineNotRescaledFrom(text, rescaled), std::nullopt) << factor << ":\n"
                                                                   << text << "\n"
                                                                   << rescaled;
    }
  }
}

TEST(RescaledText, AnyOtherChangeIsRefusedAtItsLine) {
  const std::string given = "name oval\nlength 36000\nwidth 800.0 x25\n";
  const struct {
    std::string rescaled;
    std::optional<std::size_t> line;
  } cases[] = {
      {"name oval\nlength 54000\nwidth -1200.00 x25\n", std::nullopt},
      {"garbage", 1},
      {"", 1},
      {"name Oval\nlength 54000\nwidth 1200.0 x25\n", 1},
      {"name oval\nlength 54000\nwidth 1200.0 x37\n", 3},        // a digit of a word
      {"name oval\nlength 54000\nwidth 1200.0 x25", 3},          // the last line end dropped
      {"name oval\nlength 54000\nwidth 1200.0 x25\n5\n", 4},     // a number more
      {"name oval\nlength 54 000\nwidth 1200.0 x25\n", 2},       // one number made two
      {"name oval\nlength\nwidth 1200.0 x25\n", 2},              // a number less
      {"name oval\r\nlength 54000\r\nwidth 1200.0 x25\r\n", 1},  // other line ends
  };
  for (const auto& c : cases)
    EXPECT_EQ(LineNotRescaledFrom(given, c.rescaled), c.line) << c.rescaled;
}

// On a terminal the waiting line stands after the step's label and is
// taken away again; in a log it is a line of its own, and the label comes
// again for the step's outcome.
TEST(HelperWaitShown, FitsTheStepOnATerminalAndInALog) {
  for (const auto mode : {toolkit::Screen::Mode::Terminal, toolkit::Screen::Mode::Log}) {
    toolkit::Screen screen(mode);
    screen.Print("Creating Temp File ... ");
    {
      toolkit::HelperWaitShown waiting(screen, "Creating Temp File ... ");
      waiting.Begin("slotfill");
      waiting.End();
      waiting.End();  // once only
    }
    screen.Print("DONE\n");
    const std::string back(24, '\b');
    EXPECT_EQ(
        screen.Captured(),
        mode == toolkit::Screen::Mode::Terminal
            ? "Creating Temp File ... Waiting for slotfill ..." + back + std::string(24, ' ') +
                  back + "DONE\n"
            : "Creating Temp File ... \nWaiting for slotfill ...\nCreating Temp File ... DONE\n");
  }
}

}  // namespace
