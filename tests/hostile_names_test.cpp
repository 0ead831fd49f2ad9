// File and track names that a shell would take apart or run: blanks,
// quotes, ; & | $() and backquotes, leading dashes, letters outside ASCII,
// and names of 200 characters. Each program either works on the name as it
// stands or stops cleanly, and no part of a name is ever run as a command
// (a name holding "touch pwned" must not create a file "pwned").
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/oval_track.hpp"
#include "support/reshape_run.hpp"
#include "support/run.hpp"
#include "support/unshape_run.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::RunIn;
using testing_support::TempDir;

// The base names (without extension) every program is tried with. Windows
// takes no " * | < > ? : in a name, so programs built for it (run through
// a runner) get the others.
std::vector<std::string> HostileNames() {
  static const std::vector<std::string> names = {
      "with blanks in it",
      "it's",
      "say \"cheese\"",
      "x; touch pwned",
      "x & touch pwned",
      "x | touch pwned",
      "$(touch pwned)",
      "`touch pwned`",
      "x > pwned",
      "*",
      "-x",
      "--help",
      "- -",
      "Übergrößenträger",
      "трасса",
      "トラック",
      std::string(196, 'n'),
  };
  if (!testing_support::ForeignPrograms()) return names;
  std::vector<std::string> windows;
  for (const auto& name : names) {
    if (name.find_first_of("\"*|<>?:") == std::string::npos) windows.push_back(name);
  }
  return windows;
}

std::string Printable(const std::string& name) {
  return name.size() > 40 ? name.substr(0, 12) + "... (" + std::to_string(name.size()) + ")" : name;
}

// A word that begins with "-" is an option unless a "--" comes first.
std::vector<std::string> Args(const std::string& name, std::vector<std::string> rest = {}) {
  std::vector<std::string> args;
  if (name.starts_with('-')) args.push_back("--");
  args.push_back(name);
  args.insert(args.end(), rest.begin(), rest.end());
  return args;
}

// Nothing but the files named may be in the folder afterwards: no "pwned",
// no redirection target, no temporary file.
void ExpectOnly(const TempDir& dir, std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  EXPECT_EQ(dir.Files(), names);
}

TEST(HostileNames, Unshape) {
  const std::string source = std::string(SHAPEKIT_SOURCE_DIR) + "/samples/car.3do";
  for (const auto& base : HostileNames()) {
    SCOPED_TRACE(Printable(base));
    TempDir dir;
    const std::string name = base + ".3do";
    fs::copy_file(source, dir / name);
    const auto expected = testing_support::UnshapeBytes(dir.ReadBytes(name), name);
    const auto run = RunIn(dir.path(), "unshape", Args(name));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(
        run.output.find("Processing " + std::string(name.size() < 12 ? 12 - name.size() : 0, ' ') +
                        name + " [N1 3DO File]"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(dir.Read("flavor.def"), expected.flavor);
    EXPECT_EQ(dir.Read("vertex.def"), expected.vertex);
    ExpectOnly(dir, {name, "flavor.def", "vertex.def"});
  }
}

TEST(HostileNames, Reshape) {
  const std::string flavor = testing_support::FlavorDef("NUM 1 0 0\nFIL a.bmp\nF01 30 7 0 10\n");
  const std::string vertex = testing_support::VertexDef(1, "V01 10 1 2 3\n");
  const auto expected = testing_support::ReshapeText(flavor, vertex);
  ASSERT_FALSE(expected.stop);
  for (const auto& base : HostileNames()) {
    SCOPED_TRACE(Printable(base));
    TempDir dir;
    dir.Write("flavor.def", flavor);
    dir.Write("vertex.def", vertex);
    const std::string name = base + ".3do";
    const auto run = RunIn(dir.path(), "reshape", Args(name));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(" " + name + " was created"), std::string::npos) << run.output;
    EXPECT_EQ(dir.ReadBytes(name), expected.bytes);
    ExpectOnly(dir, {name, "flavor.def", "vertex.def"});
  }
}

// What trackfit makes of the sample track under a plain name.
struct Rescaled {
  std::string object, trk, txt;
};

const Rescaled& PlainRun() {
  static const Rescaled done = [] {
    const auto track = testing_support::BuildOvalTrack();
    TempDir dir;
    dir.Write("oval.3do", track.object);
    dir.Write("oval.trk", track.trk);
    dir.Write("oval.txt", track.txt);
    const auto run = RunIn(dir.path(), "trackfit", {"oval", "1.5", "1.2"});
    EXPECT_EQ(run.status, 0) << run.output;
    return Rescaled{dir.Read("oval.3do"), dir.Read("oval.trk"), dir.Read("oval.txt")};
  }();
  return done;
}

TEST(HostileNames, Trackfit) {
  const auto track = testing_support::BuildOvalTrack();
  const Rescaled& plain = PlainRun();
  ASSERT_NE(plain.object, std::string(track.object.begin(), track.object.end()));
  for (const auto& base : HostileNames()) {
    SCOPED_TRACE(Printable(base));
    TempDir dir;
    dir.Write(base + ".3do", track.object);
    dir.Write(base + ".trk", track.trk);
    dir.Write(base + ".txt", track.txt);
    const auto run = RunIn(dir.path(), "trackfit", Args(base, {"1.5", "1.2"}));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("The track was modified"), std::string::npos) << run.output;
    EXPECT_EQ(dir.Read(base + ".3do"), plain.object);
    EXPECT_EQ(dir.Read(base + ".trk"), plain.trk);
    EXPECT_EQ(dir.Read(base + ".txt"), plain.txt);
    ExpectOnly(dir, {base + ".3do", base + ".trk", base + ".txt"});
  }
}

// Without the "--", a name that begins with "--" is refused as an unknown
// option (status 2) or, when it is one, answered as such; nothing is read
// or written either way.
TEST(HostileNames, OptionLikeNamesWithoutTheSeparator) {
  const auto track = testing_support::BuildOvalTrack();
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {"unshape", {"--x.3do"}, 2},
      {"reshape", {"--x.3do"}, 2},
      {"trackfit", {"--x", "1.5", "1.2"}, 2},
      {"trackfit", {"--help", "1.5", "1.2"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args[0]);
    TempDir dir;
    dir.Write("--x.3do", track.object);
    dir.Write("--x.trk", track.trk);
    dir.Write("--x.txt", track.txt);
    dir.Write("--help.3do", track.object);
    const auto before = dir.Files();
    const auto run = RunIn(dir.path(), c.program, c.args);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_EQ(dir.Files(), before);
    EXPECT_EQ(dir.ReadBytes("--x.3do"), track.object);
  }
}

// A name so long that the file system cannot hold the temporary file beside
// it (255 bytes per name here): the run stops with the file's name and the
// old file stays as it was.
TEST(HostileNames, TooLongForATemporaryFile) {
  TempDir dir;
  const std::string name = std::string(250, 'z') + ".3do";
  dir.Write("flavor.def", testing_support::FlavorDef("NUM 0 0 0\nF03 8 1 2 3\n"));
  dir.Write("vertex.def", testing_support::VertexDef(1, ""));
  dir.Write(name, std::string("old"));
  const auto run = RunIn(dir.path(), "reshape", Args(name));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("ERROR: Can't open file: " + name), std::string::npos) << run.output;
  EXPECT_EQ(dir.Read(name), "old");
  ExpectOnly(dir, {name, "flavor.def", "vertex.def"});
}

}  // namespace
