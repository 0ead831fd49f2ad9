// The built shapeview program, run in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "shapeview/driver.hpp"
#include "support/fixture.hpp"
#include "support/plate_object.hpp"
#include "support/run.hpp"

namespace {

using testing_support::Bytes;
using testing_support::PlateObject;
using testing_support::RunIn;
using testing_support::TempDir;

const std::string kRule = std::string(78, '-') + "\n";

// Expected report for the default plate: a rectangle with 4 edges, a pole with 1 and a one-corner
// polygon, which make 3 polygons and 5 edges. The 7 vertices are 4 + 2 + 1, and the last lies on
// no edge. The name is printed as it was given, folder included.
std::string PlateSummary(const std::string& name) {
  return name +
         ": N1 object\n"
         "  records: V01 7, F01 3\n"
         "  polygons: 3, edges: 5, vertices: 7, on no edge: 1\n"
         "  box: x 0 .. 200 (200), y 0 .. 100 (100), z 0 .. 40 (40)\n";
}

// The picture goes into the current folder, as unshape's files do.
TEST(ShapeviewProgram, DrawsAnObjectIntoTheCurrentFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir / "tracks");
  dir.Write("tracks/plate.3do", PlateObject());
  const auto run = RunIn(dir.path(), "shapeview", {"tracks/plate.3do"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, PlateSummary("tracks/plate.3do") + "picture: plate.svg\n");
  const auto svg = dir.Read("plate.svg");
  // The plate's 200 by 100 units become 480 by 240 pixels, 2.4 a unit. The path starts at the
  // bottom left, because y grows downward in SVG.
  EXPECT_NE(svg.find("d=\"M0 240l480 0 0-240-480 0 0 240\""), std::string::npos);
  // Comparing the whole listing also catches stray files, which a check for plate.svg alone would
  // miss.
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"plate.svg", "tracks"}));
  // The input's folder still holds one entry, so nothing was written beside the object.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "tracks"), {}), 1);
}

TEST(ShapeviewProgram, ComparesTwoObjects) {
  TempDir dir;
  dir.Write("old.3do", PlateObject());
  dir.Write("new.3do", PlateObject(150, 120));
  auto run = RunIn(dir.path(), "shapeview", {"old.3do", "new.3do"});
  EXPECT_EQ(run.status, 0);
  // The ratios divide the second object's extents by the first's: 300 / 200, 150 / 100 and 48 /
  // 40. The picture takes its name from the second object.
  EXPECT_EQ(run.output, PlateSummary("old.3do") +
                            "new.3do: N1 object\n"
                            "  records: V01 7, F01 3\n"
                            "  polygons: 3, edges: 5, vertices: 7, on no edge: 1\n"
                            "  box: x 0 .. 300 (300), y 0 .. 150 (150), z 0 .. 48 (48)\n"
                            "extent ratio new.3do / old.3do: x 1.500, y 1.500, z 1.200\n"
                            "picture: new.svg\n");
  EXPECT_TRUE(dir.Has("new.svg"));
  EXPECT_FALSE(dir.Has("old.svg"));

  run = RunIn(dir.path(), "shapeview", {"-o", "both.svg", "old.3do", "new.3do"});
  EXPECT_EQ(run.status, 0);
  // Naming the output with -o changes only where the picture goes: its bytes must equal those of
  // new.svg.
  EXPECT_EQ(dir.Read("both.svg"), dir.Read("new.svg"));
}

TEST(ShapeviewProgram, FilesItCannotDrawStopWithStatusOne) {
  // The standard fixes mt19937's sequence for a given seed, so the noise is the same everywhere.
  // The record area in the expected message below depends on these bytes: another seed changes
  // that number.
  std::mt19937 random(7);
  std::vector<std::uint8_t> noise(3000);
  for (auto& b : noise)
    b = static_cast<std::uint8_t>(random());
  // It converts nothing: no "Couldn't finish conversion".
  const auto stop = [](const std::string& message) { return "ERROR\n" + message + "\n\n"; };
  // Each case gives the arguments and the complete output. A good first object does not help when
  // the second is refused: still nothing is drawn.
  const struct {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {{"missing.3do"}, "ERROR: Can't open file:  missing.3do\nmissing.3do: no such file\n\n"},
      {{"n2.3do"}, stop("n2.3do is an N2 3DO file: only N1 objects can be drawn")},
      {{"noise.3do"},
       stop("noise.3do is not a 3DO object: its N1 header gives a record area of -166083409 "
            "bytes, and the file has 3000")},
      {{"plate.3do", "n2.3do"}, stop("n2.3do is an N2 3DO file: only N1 objects can be drawn")},
      {{"plate.svg"}, stop("The picture plate.svg would replace its own 3DO file")},
      {{"-o", "plate.3do", "plate.3do"},
       stop("The picture plate.3do would replace its own 3DO file")},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that no case sees files left by another.
    TempDir dir;
    dir.Write("plate.3do", PlateObject());
    dir.Write("n2.3do", Bytes().Tag("3DO3").L(0));
    dir.Write("noise.3do", noise);
    // These two stand where a picture could land: plate.svg for plate.3do, n2.svg for n2.3do. An
    // overwrite would leave the file listing unchanged, so their contents are compared as well.
    dir.Write("plate.svg", std::string("an older picture"));
    dir.Write("n2.svg", std::string("an older picture"));
    const auto before = dir.Files();
    const auto run = RunIn(dir.path(), "shapeview", c.args);
    EXPECT_EQ(run.status, 1) << c.args[0];
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(dir.Files(), before) << c.args[0];
    EXPECT_EQ(dir.Read("plate.svg"), "an older picture");
    EXPECT_EQ(dir.Read("n2.svg"), "an older picture");
  }
}

TEST(ShapeviewProgram, CommandLine) {
  TempDir dir;
  dir.Write("a.3do", PlateObject());
  const std::string syntax = "Syntax error:\n" + std::string(shapeview::kUsage) +
                             "\nTry \"shapeview --help\" for more.\n\n";
  // Unknown options and -o without its file: ProgramOptions.MistakesOfEveryProgram.
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"a.3do", "a.3do", "a.3do"}}) {
    // Wrong usage ends with status 2, unlike the 1 for files that cannot be drawn. The object
    // exists, so three names fail for their count and not for a missing file.
    const auto run = RunIn(dir.path(), "shapeview", args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, syntax);
  }
  auto run = RunIn(dir.path(), "shapeview", {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, shapeview::HelpText());
  // rfind with position 0 matches only at the start. The literal text is needed because the
  // comparison with HelpText() would follow any change to that function.
  EXPECT_EQ(run.output.rfind("Usage: shapeview [-o <svg file>] <3do file> [<3do file>]\n", 0), 0u);
  run = RunIn(dir.path(), "shapeview", {"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.rfind("shapeview ", 0), 0u);
  EXPECT_EQ(run.output, shapeview::VersionText());
  // The folder is dropped and only the last extension replaced, so car.old.3do keeps ".old". A
  // leading dot starts no extension, and a dot in a folder's name does not count.
  for (const auto& [object, picture] :
       std::vector<std::pair<std::string, std::string>>{{"tracks/car.3do", "car.svg"},
                                                        {"car", "car.svg"},
                                                        {".car", ".car.svg"},
                                                        {"tracks/.car", ".car.svg"},
                                                        {"v1.2/car", "car.svg"},
                                                        {"car.old.3do", "car.old.svg"}}) {
    EXPECT_EQ(shapeview::PictureName(object), picture);
  }
  // A name that starts with a dash, after "--".
  dir.Write("-a.3do", PlateObject());
  // The "--" ends the options; without it the leading dash would make the name look like one.
  run = RunIn(dir.path(), "shapeview", {"--", "-a.3do"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(dir.Has("-a.svg"));
}

}  // namespace
