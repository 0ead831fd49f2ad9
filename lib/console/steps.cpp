#include "console/steps.hpp"

namespace toolkit {

void ScreenSteps::Begin(int step) {
  current_ = &lines_[static_cast<std::size_t>(step)];
  screen_.Print(current_->label);
  screen_.OpenStep(current_->error);
}

void ScreenSteps::Progress(std::int64_t position, std::int64_t total) {
  if (current_->shows_progress) {
    screen_.WriteProgress(current_->status.column, current_->status.row, position, total);
  }
}

void ScreenSteps::Done() {
  screen_.CloseStep();
  screen_.Writexy(current_->status.column, current_->status.row, "DONE\n");
  current_ = nullptr;
}

}  // namespace toolkit
