// The built unshape program, run in a temporary folder.
#include <gtest/gtest.h>

#include "support/banner.hpp"
#include "support/n1_builder.hpp"
#include "support/run.hpp"
#include "support/unshape_run.hpp"

namespace {

// Expected output adds one more newline behind this text, because the program closes its message
// with a blank line.
const std::string kTryUnshape = "Try \"unshape --help\" for more.\n";

using testing_support::N1Builder;
using testing_support::RunIn;
using testing_support::TempDir;

// Expected screens in this file that are compared in full start with this text, on success and on
// failure alike, so a change of banner has to be made here once.
std::string Banner() {
  return testing_support::BannerText("Unshape v6.0");
}

// The screen is spelled out in full, but the two definition files are compared with what
// UnshapeBytes gives for the same object. The test therefore covers the program's arguments, files
// and messages, and leaves the format of the lines to other tests.
TEST(UnshapeProgram, ConvertsAnN1File) {
  TempDir dir;
  N1Builder o;
  o.Zero();
  const auto v = o.V01(1, 2, 3);
  o.Flavor(1, {0, 0, v});
  dir.Write("car.3do", o.Build());
  // With a flavor.def already in the folder, the comparison further down also fails if the program
  // appends to the old text or keeps it.
  dir.Write("flavor.def", std::string("old text that must go"));
  const auto run = RunIn(dir.path(), "unshape", {"car.3do"});
  EXPECT_EQ(run.status, 0);
  // The file name is right-aligned in 12 columns: car.3do has 7 characters, so 5 blanks of padding
  // follow the usual one.
  EXPECT_EQ(run.output, Banner() +
                            "Processing      car.3do [N1 3DO File]\n"
                            "Reading header ... DONE\n"
                            "Reading flavors ... DONE\n"
                            "Reading vertices ... DONE\n" +
                            std::string(78, '-') +
                            "\nThe information was stored in VERTEX.DEF and FLAVOR.DEF\n\n");
  const auto expected = testing_support::UnshapeBytes(o.Build());
  EXPECT_EQ(dir.Read("flavor.def"), expected.flavor);
  EXPECT_EQ(dir.Read("vertex.def"), expected.vertex);
}

TEST(UnshapeProgram, CommandLineAndFileErrors) {
  TempDir dir;
  auto run = RunIn(dir.path(), "unshape", {});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, Banner() + "Syntax error:\n     unshape <3do file>\n" + kTryUnshape + "\n");
  // An empty a.3do exists, so the status 2 below comes from the number of arguments and not from
  // a.3do being absent. Status 2 stands for a wrong command line, status 1 for a file that can't
  // be converted.
  dir.Write("a.3do", std::string());
  run = RunIn(dir.path(), "unshape", {"a.3do", "b.3do"});
  EXPECT_EQ(run.status, 2);

  run = RunIn(dir.path(), "unshape", {"x.3do"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, Banner() + "ERROR: Can't open file:        x.3do\nx.3do: no such file\n\n");
  // A missing input must be noticed before the output files are created.
  EXPECT_FALSE(dir.Has("flavor.def"));
  EXPECT_FALSE(dir.Has("vertex.def"));
}

TEST(UnshapeProgram, DamagedFileStopsWithStatusOne) {
  TempDir dir;
  N1Builder o;
  // The N1 header takes 20 bytes and no names follow it, so this record starts at 20. The message
  // gives that start, not the place where the data ran out.
  o.Flavor(7, {1, 2});  // F07 needs 8 fields
  dir.Write("bad.3do", o.Build());
  const auto run = RunIn(dir.path(), "unshape", {"bad.3do"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Reading flavors ... ERROR\n"
                            "Unexpected end of file in F07 at 20\n"
                            "flavor.def and vertex.def were left as they were\n" +
                            std::string(78, '-') + "\nCouldn't finish conversion\n\n"),
            std::string::npos)
      << run.output;
  // The listing shows more than two Has() checks would: a temporary file left behind by the stop
  // would fail here too.
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"bad.3do"});

  // --partial keeps what was read, as far as it got, and says nothing more.
  const auto partial = RunIn(dir.path(), "unshape", {"--partial", "bad.3do"});
  EXPECT_EQ(partial.status, 1);
  // The rule must follow the stop message directly, so this search also fails if the line about
  // files left as they were is still printed.
  EXPECT_NE(partial.output.find("Reading flavors ... ERROR\n"
                                "Unexpected end of file in F07 at 20\n" +
                                std::string(78, '-') + "\nCouldn't finish conversion\n\n"),
            std::string::npos)
      << partial.output;
  const auto expected = testing_support::UnshapeBytes(o.Build(), "bad.3do");
  EXPECT_EQ(dir.Read("flavor.def"), expected.flavor);
  EXPECT_EQ(dir.Read("vertex.def"), expected.vertex);
}

}  // namespace
