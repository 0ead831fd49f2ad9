#include "console/steps.hpp"

namespace toolkit {

void ScreenSteps::Begin(int step) {
  current_ = &lines_[static_cast<std::size_t>(step)];
  screen_.Print(current_->label);
  // On a terminal the label shows while the step works.
  if (screen_.IsTerminal()) screen_.Flush();
  screen_.OpenStep(current_->error);
  if (current_->progress_when_slow) {
    begun_ = std::chrono::steady_clock::now();
    slow_ = false;
  }
}

void ScreenSteps::Progress(std::int64_t position, std::int64_t total) {
  if (!current_->shows_progress || !screen_.IsTerminal()) return;
  if (current_->progress_when_slow && !slow_) {
    if (std::chrono::steady_clock::now() - begun_ < std::chrono::milliseconds(500)) return;
    slow_ = true;
  }
  screen_.WriteProgress(current_->status.column, current_->status.row, position, total);
}

void ScreenSteps::Done() {
  // At the step's place, which a helper's row may have moved.
  screen_.Writexy(current_->status.column, current_->status.row, "DONE\n");
  screen_.CloseStep();
  current_ = nullptr;
}

}  // namespace toolkit
