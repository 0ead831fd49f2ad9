// The bundled samples are made by this code: each test builds a sample and
// checks that the committed file is exactly what it makes. Run with
// SHAPEKIT_WRITE_SAMPLES=1 to write the samples anew after a deliberate change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/n1_builder.hpp"
#include "support/oval_track.hpp"
#include "support/reshape_run.hpp"
#include "support/run.hpp"
#include "support/samples.hpp"
#include "support/unshape_run.hpp"

namespace {

using testing_support::CheckSample;
using testing_support::N1Builder;
using testing_support::ReadSample;

// A small car: a box body of eight V01 corners and six F01 faces, a roof of
// V02 vertices drawn by F02, an empty record, an F11 list of the parts, an
// F13 chain, and an F16 root.
std::vector<std::uint8_t> BuildCar() {
  N1Builder o({1, 0, 1}, {"car.bmp", "tyres"});
  o.Zero();
  std::int32_t c[8];
  for (int i = 0; i < 8; ++i) {
    c[i] = o.V01((i & 1) ? 2000 : -2000, (i & 2) ? 900 : -900, (i & 4) ? 800 : 0);
  }
  const std::int32_t r0 = o.V02(-1200, -700, 1300, 1, 40);
  const std::int32_t r1 = o.V02(1000, -700, 1300, 1, 41);
  const std::int32_t r2 = o.V02(1000, 700, 1300, 1, 42);
  const std::int32_t r3 = o.V02(-1200, 700, 1300, 1, 43);
  const std::int32_t empty = o.Zero();
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  std::vector<std::int32_t> parts;
  for (int f = 0; f < 6; ++f) {
    parts.push_back(
        o.Flavor(1, {10 + f, 3, c[faces[f][0]], c[faces[f][1]], c[faces[f][2]], c[faces[f][3]]}));
  }
  parts.push_back(o.Flavor(2, {7, 1, 3, r0, r1, r2, r3}));
  const std::int32_t glass = o.Flavor(12, {120, 240, 360, 480});
  const std::int32_t list = o.Flavor(
      11, {9, parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6], empty, glass});
  const std::int32_t chain = o.Flavor(13, {list, 500, parts[6]});
  const std::int32_t root = o.Flavor(16, {list, 1, chain});
  // Laid out as reshape writes it: the README's first round trip, unshape
  // and reshape without an edit, gives back the shipped file.
  return testing_support::InReshapeLayout(o.Build(root));
}

TEST(Samples, CarIsMadeByThisCode) {
  const auto car = BuildCar();
  CheckSample("car.3do", car);
  const auto text = testing_support::UnshapeBytes(car);
  EXPECT_FALSE(text.stop);
  EXPECT_EQ(text.warnings, std::vector<std::string>{});
}

// The samples the walkthroughs edit go to text and back, and a second round
// gives the same bytes as the first.
TEST(Samples, BuildBackFromTheirText) {
  for (const char* name : {"car.3do", "span_n2.3do"}) {
    const auto text = testing_support::UnshapeBytes(ReadSample(name));
    ASSERT_FALSE(text.stop) << name;
    const auto first = testing_support::ReshapeText(text.flavor, text.vertex);
    ASSERT_FALSE(first.stop) << name << ": " << first.stop->message();
    const auto again = testing_support::UnshapeBytes(first.bytes);
    EXPECT_EQ(text.warnings, std::vector<std::string>{}) << name;
    EXPECT_EQ(again.warnings, std::vector<std::string>{}) << name;
    const auto second = testing_support::ReshapeText(again.flavor, again.vertex);
    ASSERT_FALSE(second.stop) << name;
    EXPECT_EQ(first.bytes, second.bytes) << name;
  }
}

// The README's first round trip, with the built programs: every shipped
// object of a kind reshape writes (N1, N2), unshaped and reshaped without an
// edit in a fresh folder, is the shipped file byte for byte. GP objects
// (type 3) are only read.
TEST(Samples, UnshapeThenReshapeGivesTheShippedFile) {
  std::vector<std::string> rebuilt, read_only;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(SHAPEKIT_SOURCE_DIR) + "/samples")) {
    if (entry.path().extension() != ".3do") continue;
    const std::string name = entry.path().filename().string();
    testing_support::TempDir dir;
    dir.Write(name, ReadSample(name));
    const auto unshape = testing_support::RunIn(dir.path(), "unshape", {name});
    ASSERT_EQ(unshape.status, 0) << name << "\n" << unshape.output;
    if (dir.Read("vertex.def").find("\r\nTYP 3\r\n") != std::string::npos) {
      read_only.push_back(name);
      continue;
    }
    const auto reshape = testing_support::RunIn(dir.path(), "reshape", {name});
    ASSERT_EQ(reshape.status, 0) << name << "\n" << reshape.output;
    EXPECT_EQ(dir.ReadBytes(name), ReadSample(name)) << name;
    // No offsets.tmp or other file is left behind.
    std::vector<std::string> left = {name, "flavor.def", "vertex.def"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(dir.Files(), left) << name;
    rebuilt.push_back(name);
  }
  std::sort(rebuilt.begin(), rebuilt.end());
  EXPECT_EQ(rebuilt, (std::vector<std::string>{"car.3do", "oval.3do", "span_n2.3do"}));
  EXPECT_EQ(read_only, std::vector<std::string>{"tower_gp.3do"});
}

// The oval track's three files; trackfit rescales them (its end-to-end tests
// run on the same track).
TEST(Samples, OvalTrackIsMadeByThisCode) {
  const auto track = testing_support::BuildOvalTrack();
  CheckSample("oval.3do", track.object);
  CheckSample("oval.trk", track.trk);
  CheckSample("oval.txt", std::vector<std::uint8_t>(track.txt.begin(), track.txt.end()));
  const auto text = testing_support::UnshapeBytes(track.object);
  EXPECT_FALSE(text.stop);
  EXPECT_EQ(text.warnings, std::vector<std::string>{});
}

}  // namespace
