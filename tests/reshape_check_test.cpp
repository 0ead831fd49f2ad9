// reshape --check: the definition files are read and built as by a build,
// with the same warnings and stops on the same streams, and nothing is
// written: no object, no offsets.tmp, and no slotfill is needed for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/reshape_run.hpp"
#include "support/run.hpp"
#include "support/samples.hpp"
#include "support/unshape_run.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::FlavorDef;
using testing_support::RunSplitIn;
using testing_support::TempDir;
using testing_support::VertexDef;

// Every file of a folder with its bytes, for "left as it was".
std::map<std::string, std::vector<std::uint8_t>> Contents(const TempDir& dir) {
  std::map<std::string, std::vector<std::uint8_t>> contents;
  for (const auto& name : dir.Files())
    contents[name] = dir.ReadBytes(name);
  return contents;
}

// A build's standard output as --check shows it: the temp file's step
// skipped, and the last line saying that the object can be built.
std::string AsCheck(std::string out) {
  const std::string temp_done = "Creating Temp File ... DONE\n";
  if (const auto at = out.find(temp_done); at != std::string::npos)
    out.replace(at, temp_done.size(), "Creating Temp File ... SKIPPED\n");
  const std::string created = " was created\n\n";
  if (out.ends_with(created))
    out.replace(out.size() - created.size(), created.size(), " can be built\n\n");
  return out;
}

// The reshape under test copied alone into a folder of its own, and a PATH
// of only that folder: no slotfill can be found beside it or on PATH.
struct LoneReshape {
  TempDir bin;
  std::string path;
  LoneReshape() {
    const fs::path built = testing_support::ProgramPath("reshape");
    path = (bin / built.filename().string()).string();
    fs::copy_file(built, path);
  }
  testing_support::SplitRunResult Run(const TempDir& dir, std::vector<std::string> args) const {
    args.insert(args.begin(), "--check");
    return RunSplitIn(dir.path(), path, args, {"PATH=" + bin.path().string()});
  }
};

// Each case is checked and built in two folders with the same definition
// files: the check gives the build's screen (its two lines changed), the
// build's stop or warnings, status 0 exactly when the build succeeds, and
// leaves its folder byte for byte as it was.
TEST(ReshapeCheck, TellsWhatABuildWouldWithoutWriting) {
  const auto car = testing_support::UnshapeBytes(testing_support::ReadSample("car.3do"), "car.3do");
  struct Case {
    const char* name;
    std::string flavor;
    std::string vertex;
    std::string object = "car.3do";
    std::string folder = ".";  // -d
    int status = 0;            // of the build
    const char* err = "";      // the build's standard error
  } cases[] = {
      {"the car sample's definition files", car.flavor, car.vertex},
      {"into a folder of its own", car.flavor, car.vertex, "car.3do", "work"},
      {"an N2 object with an ID given twice", FlavorDef("F03 4 1 2 3\nF03 4 5 6 7\nF04 9 1 4\n"),
       VertexDef(2, "VTX 1 2 3 4\n")},
      {"N1 warnings", FlavorDef("NUM 0 0 0\nF01 30 7 0 10\n"),
       VertexDef(1, "V01 10 1 2 3\nV01 10 4 5 6\n")},
      {"an unknown keyword", FlavorDef("NUM 0 0 0\nF01 30 7 0 10\nX99 31\n"),
       VertexDef(1, "V01 10 1 2 3\n"), "car.3do", ".", 1,
       "Unknown keyword in FLAVOR.TXT\nflavor.def, line 7, byte "},
      {"a reference to nothing", FlavorDef("NUM 0 0 0\nF01 30 7 0 11\n"),
       VertexDef(1, "V01 10 1 2 3\n"), "car.3do", "work", 1, "Invalid reference to ID = 11"},
      {"a GP object", car.flavor, VertexDef(3, ""), "car.3do", ".", 1, "GP objects (TYP 3)"},
      {"an output that is a definition file", car.flavor, car.vertex, "work/vertex.def", "work", 1,
       "The 3DO file work/vertex.def would replace work/vertex.def\n"},
      {"offsets.tmp as the output", car.flavor, car.vertex, "offsets.tmp", ".", 1,
       "The 3DO file offsets.tmp would replace offsets.tmp\n"},
  };
  const LoneReshape reshape;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir checked, built;
    for (const TempDir* dir : {&checked, &built}) {
      fs::create_directories(dir->path() / c.folder);
      dir->Write(c.folder + "/flavor.def", c.flavor);
      dir->Write(c.folder + "/vertex.def", c.vertex);
    }
    const std::vector<std::string> args = {"-d", c.folder, c.object};
    const auto build = RunSplitIn(built.path(), "reshape", args);
    ASSERT_EQ(build.status, c.status) << build.out << build.err;
    EXPECT_NE(build.err.find(c.err), std::string::npos) << build.err;

    const auto before = Contents(checked);
    const auto check = reshape.Run(checked, args);
    EXPECT_EQ(check.status, c.status);
    EXPECT_EQ(check.out, AsCheck(build.out));
    EXPECT_EQ(check.err, build.err);
    EXPECT_EQ(Contents(checked), before);
  }
}

// A build that succeeds ends with the line of its own; warnings stand
// before the last rule, as in a build.
TEST(ReshapeCheck, EndsWithItsOwnLine) {
  TempDir dir;
  dir.Write("flavor.def", FlavorDef("F03 4 1 2 3\nF03 4 5 6 7\nF04 9 1 4\n"));
  dir.Write("vertex.def", VertexDef(2, "VTX 1 2 3 4\n"));
  const auto run = LoneReshape().Run(dir, {"tank.3do"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.find("Creating Temp File ... SKIPPED\n") != std::string::npos) << run.out;
  EXPECT_TRUE(run.out.ends_with("Warning: ID 4 is given twice: flavor.def, line 5 and line 6\n" +
                                std::string(78, '-') + "\nThe file     tank.3do can be built\n\n"))
      << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"flavor.def", "vertex.def"}));
}

}  // namespace
