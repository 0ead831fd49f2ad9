#pragma once
// Steps: the lines a run shows while it works ("Reading Vertices ..... 45%",
// then "DONE").
//
// Readers and writers only say which of their steps begins, how far it got
// and that it is done (StepEvents), naming their steps by number. What a
// step looks like, its label and where its "DONE", its percentage and a
// stop's "ERROR" go, is the driver's: it describes its steps in a table of
// StepLines and hands ScreenSteps over that table to the code it runs.
#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/screen.hpp"

namespace toolkit {

class StepEvents {
 public:
  virtual ~StepEvents() = default;
  virtual void Begin(int step) = 0;
  // `position` of `total` done (bytes of the file being read).
  virtual void Progress(std::int64_t position, std::int64_t total) = 0;
  virtual void Done() = 0;
};

// Nothing shown: for conversions in memory that no one watches.
class NoSteps final : public StepEvents {
 public:
  void Begin(int) override {}
  void Progress(std::int64_t, std::int64_t) override {}
  void Done() override {}
};

struct StepLine {
  std::string_view label;
  ScreenPlace status;  // "DONE" and the percentage; (0, 0): right after the label
  ScreenPlace error;   // a stop's "ERROR"
  bool shows_progress = false;
  // The percentage only once the step has taken about half a second: a
  // step at the cursor, whose figure stands right after its label.
  bool progress_when_slow = false;
};

// The steps of `lines`, numbered as the table is, on `screen`.
class ScreenSteps final : public StepEvents {
 public:
  ScreenSteps(Screen& screen, std::span<const StepLine> lines) : screen_(screen), lines_(lines) {}

  void Begin(int step) override;
  void Progress(std::int64_t position, std::int64_t total) override;
  void Done() override;

 private:
  Screen& screen_;
  std::span<const StepLine> lines_;
  const StepLine* current_ = nullptr;
  std::chrono::steady_clock::time_point begun_;
  bool slow_ = false;
};

// One step the driver runs itself: the label, the body, "DONE".
template <typename Body>
void RunStep(Screen& screen, const StepLine& line, Body body) {
  ScreenSteps steps(screen, std::span<const StepLine>(&line, 1));
  steps.Begin(0);
  body();
  steps.Done();
}

}  // namespace toolkit
