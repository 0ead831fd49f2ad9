// A program started and waited for later: its exit status, a program that
// cannot be started, and a start that is never waited for explicitly,
// which is waited for when it goes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/process.hpp"
#include "support/temp_dir.hpp"

namespace {

using toolkit::platform::StartedProgram;

#ifdef _WIN32
TEST(StartedProgram, WaitsForItsProgram) {
  GTEST_SKIP() << "the cases use the POSIX shell";
}
#else
TEST(StartedProgram, WaitsForItsProgram) {
  auto seven = StartedProgram::Start("sh", {"-c", "exit 7"});
  EXPECT_EQ(seven.Wait(), 7);
  EXPECT_EQ(seven.Wait(), std::nullopt);  // waited for already

  EXPECT_EQ(StartedProgram::Start("shapekit-no-such-program", {}).Wait(), std::nullopt);
  EXPECT_EQ(StartedProgram::Start("sh", {"-c", "kill -9 $$"}).Wait(), std::nullopt);

  // Start does not wait: the program sees a file made after the start (it
  // gives up after 5 s), and going out of scope waits for it to end.
  testing_support::TempDir dir;
  const auto go = dir / "go";
  const auto done = dir / "done";
  {
    auto running = StartedProgram::Start(
        "sh", {"-c",
               "i=0; while [ ! -e \"$0\" ] && [ $i -lt 500 ]; do sleep 0.01; i=$((i+1)); done; "
               "[ -e \"$0\" ] && sleep 0.1 && : > \"$1\"",
               go.string(), done.string()});
    dir.Write("go", std::string());
  }
  EXPECT_TRUE(std::filesystem::exists(done));
}
#endif

}  // namespace
