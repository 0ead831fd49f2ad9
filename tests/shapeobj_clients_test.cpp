// The OBJ files of shapeobj in real clients: assimp (Debian's assimp-utils)
// and Blender (Debian's blender), run headless. Each test skips when its
// program is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/run.hpp"
#include "support/samples.hpp"
#include "support/shapeobj_objects.hpp"
#include "support/shapeobj_run.hpp"

namespace {

using testing_support::FindOnPath;
using testing_support::ReadSample;
using testing_support::RunCommand;
using testing_support::RunIn;
using testing_support::TempDir;

// The number after `label` at the start of a line of `text`, or -1.
long long NumberAfter(const std::string& text, const std::string& label) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(label, 0) == 0) return std::stoll(line.substr(label.size()));
  }
  return -1;
}

// The numbers of the report lines of the Blender script that start with
// `word`, one vector per line.
std::vector<std::vector<double>> Reports(const std::string& text, const std::string& word) {
  std::vector<std::vector<double>> found;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first != word) continue;
    std::vector<double> numbers;
    for (double v; words >> v;)
      numbers.push_back(v);
    found.push_back(numbers);
  }
  return found;
}

// The x, y, z of every V01 and V02 line of a vertex.def.
std::vector<std::array<long long, 3>> Coordinates(const std::string& vertex_def) {
  std::vector<std::array<long long, 3>> coords;
  std::istringstream lines(vertex_def);
  std::string keyword;
  long long id;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::array<long long, 3> c;
    if ((words >> keyword) && (keyword == "V01" || keyword == "V02") &&
        (words >> id >> c[0] >> c[1] >> c[2])) {
      coords.push_back(c);
    }
  }
  return coords;
}

TEST(ShapeobjClients, AssimpCountsEveryVertexAndFace) {
  const std::string assimp = FindOnPath({"assimp"});
  if (assimp.empty()) GTEST_SKIP() << "assimp is not installed (Debian: assimp-utils)";
  TempDir dir;
  dir.Write("car.3do", ReadSample("car.3do"));
  dir.Write("oval.3do", ReadSample("oval.3do"));
  dir.Write("sizes.3do", testing_support::EverySizeObject(12));
  const struct {
    std::string name;
    long long vertices;
    long long faces;
  } cases[] = {
      {"car", 12, 7},
      {"oval", 20, 9},
      // F01 and F02 of 1 to 12 corners: points, lines and polygons.
      {"sizes", 2 * 78, 24},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(RunIn(dir.path(), "shapeobj", {c.name + ".3do"}).status, 0);
    // assimp merges the corners that share a vertex only when it
    // post-processes (and then splits polygons into triangles): the vertices
    // are counted that way, the faces in a raw import.
    const auto merged = RunCommand({assimp, "info", c.name + ".obj"}, dir.path());
    EXPECT_EQ(merged.status, 0) << merged.output;
    EXPECT_EQ(NumberAfter(merged.output, "Vertices:"), c.vertices) << c.name << merged.output;
    const auto raw = RunCommand({assimp, "info", c.name + ".obj", "-r"}, dir.path());
    EXPECT_EQ(raw.status, 0) << raw.output;
    EXPECT_EQ(NumberAfter(raw.output, "Faces:"), c.faces) << c.name << raw.output;
  }
}

class ShapeobjBlender : public ::testing::Test {
 protected:
  void SetUp() override {
    blender_ = FindOnPath({"blender"});
    if (blender_.empty()) GTEST_SKIP() << "blender is not installed (Debian: blender)";
  }
  // One run of the round-trip script: IN OUT and the scenario's words.
  testing_support::RunResult Blender(const TempDir& dir, std::vector<std::string> words) const {
    std::vector<std::string> argv = {
        blender_,
        "-b",
        "--factory-startup",
        "--python",
        std::string(SHAPEKIT_SOURCE_DIR) + "/tests/blender/obj_round_trip.py",
        "--"};
    argv.insert(argv.end(), words.begin(), words.end());
    return RunCommand(argv, dir.path());
  }
  std::string blender_;
};

// The sample car through Blender: imported upright with its counts, one
// vertex moved, exported, applied and rebuilt: exactly that vertex moved.
TEST_F(ShapeobjBlender, MovesOneVertexOfTheCar) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(testing_support::PutCarWithItsObj(dir));
  const auto before = dir.Read("vertex.def");
  // The fifth vertex, V01 84 at x -2000, y -900, z 800, 500 along -x and
  // 40 up.
  const auto run = Blender(dir, {"car.obj", "edited.obj", "move", "4", "-500", "0", "40"});
  ASSERT_EQ(run.status, 0) << run.output;
  const auto counts = Reports(run.output, "counts");
  ASSERT_EQ(counts.size(), 1u) << run.output;
  EXPECT_EQ(counts[0], (std::vector<double>{12, 7}));
  // Upright: 4000 long (x), 1800 wide (y), 1300 high (z).
  const auto extent = Reports(run.output, "extent");
  ASSERT_EQ(extent.size(), 1u);
  ASSERT_EQ(extent[0].size(), 3u);
  const double expected_extent[] = {4000, 1800, 1300};
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_NEAR(extent[0][axis], expected_extent[axis], 0.01) << axis;
  const auto moved = Reports(run.output, "vertex");
  ASSERT_EQ(moved.size(), 2u);
  const std::vector<double> from = {4, -2000, -900, 800}, to = {4, -2500, -900, 840};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(moved[0][i], from[i], 0.01);
    EXPECT_NEAR(moved[1][i], to[i], 0.01);
  }
  std::cout << "blender: " << counts[0][0] << " vertices, " << counts[0][1]
            << " faces; vertex 4 from (" << moved[0][1] << ", " << moved[0][2] << ", "
            << moved[0][3] << ") to (" << moved[1][1] << ", " << moved[1][2] << ", " << moved[1][3]
            << ")\n";

  const auto apply = RunIn(dir.path(), "shapeobj", {"--apply", "edited.obj"});
  EXPECT_EQ(apply.status, 0) << apply.output;
  EXPECT_EQ(apply.output, "vertex.def: 1 of 12 vertices moved\n");
  testing_support::ExpectOneVertexMoved(dir, "car.3do", before,
                                        "       -2000        -900         800",
                                        "       -2500        -900         840");
}

// The sample track scaled by 1.5 in Blender agrees with trackfit's scaling
// within one unit: trackfit truncates, --apply rounds.
TEST_F(ShapeobjBlender, ScalesTheTrackAsTrackfitDoes) {
  TempDir blender_dir, trackfit_dir;
  for (const auto* ext : {".3do", ".trk", ".txt"}) {
    const auto bytes = ReadSample(std::string("oval") + ext);
    blender_dir.Write(std::string("oval") + ext, bytes);
    trackfit_dir.Write(std::string("oval") + ext, bytes);
  }
  ASSERT_EQ(RunIn(blender_dir.path(), "unshape", {"oval.3do"}).status, 0);
  ASSERT_EQ(RunIn(blender_dir.path(), "shapeobj", {"oval.3do"}).status, 0);
  const auto run = Blender(blender_dir, {"oval.obj", "scaled.obj", "scale", "1.5"});
  ASSERT_EQ(run.status, 0) << run.output;
  const auto apply = RunIn(blender_dir.path(), "shapeobj", {"--apply", "scaled.obj"});
  ASSERT_EQ(apply.status, 0) << apply.output;
  const auto scaled = Coordinates(blender_dir.Read("vertex.def"));

  const auto fit = RunIn(trackfit_dir.path(), "trackfit", {"oval", "1.5", "1.5"});
  ASSERT_EQ(fit.status, 0) << fit.output;
  ASSERT_EQ(RunIn(trackfit_dir.path(), "unshape", {"oval.3do"}).status, 0);
  const auto fitted = Coordinates(trackfit_dir.Read("vertex.def"));

  ASSERT_EQ(scaled.size(), 20u);
  ASSERT_EQ(fitted.size(), scaled.size());
  for (std::size_t i = 0; i < scaled.size(); ++i) {
    for (std::size_t axis = 0; axis < 3; ++axis)
      EXPECT_LE(std::llabs(scaled[i][axis] - fitted[i][axis]), 1) << "vertex " << i;
  }
  // The object built from the scaled vertices reads back as they are.
  ASSERT_EQ(RunIn(blender_dir.path(), "reshape", {"oval.3do"}).status, 0);
  const auto applied = blender_dir.Read("vertex.def");
  ASSERT_EQ(RunIn(blender_dir.path(), "unshape", {"oval.3do"}).status, 0);
  EXPECT_EQ(Coordinates(blender_dir.Read("vertex.def")), Coordinates(applied));
}

}  // namespace
