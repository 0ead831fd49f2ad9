// shapeobj: N1 objects as OBJ files, and the moved vertices back into
// vertex.def.
#include <gtest/gtest.h>

#include <filesystem>

#include "shapeobj/obj_reader.hpp"
#include "shapeobj/vertex_fields.hpp"
#include "stop/fatal.hpp"
#include "support/fixture.hpp"
#include "support/run.hpp"
#include "support/samples.hpp"
#include "support/shapeobj_objects.hpp"
#include "support/shapeobj_run.hpp"

namespace {

using testing_support::Crlf;
using testing_support::ReadSample;
using testing_support::RunIn;
using testing_support::TempDir;

const std::string kRule = std::string(78, '-') + "\n";

std::string Stop(const std::string& message, const std::string& where = {}) {
  return "ERROR\n" + message + "\n" + (where.empty() ? "" : where + "\n") + kRule +
         "Couldn't finish conversion\n\n";
}

const std::string kHeaderNote =
    "# Axes: OBJ x = x, OBJ y = z (the height), OBJ z = -y; y is up, as OBJ has it.\n"
    "# \"# V01 id\" names the vertex of the v line below it, \"# F01 id\" the flavor of\n"
    "# the face below it. Move vertices as you like, keep their number and order\n"
    "# and every face as it is, then \"shapeobj --apply\" takes the vertices back.\n";

// Replaces the one line `from` of `text` by `to` (several lines, or none).
std::string ReplaceLine(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from + "\n");
  EXPECT_NE(at, std::string::npos) << from;
  if (at == std::string::npos) return text;
  return text.replace(at, from.size() + 1, to);
}

TEST(ShapeobjProgram, WritesEveryKindOfFace) {
  TempDir dir;
  std::filesystem::create_directory(dir / "tracks");
  dir.Write("tracks/every.3do", testing_support::EveryFaceObject());
  auto run = RunIn(dir.path(), "shapeobj", {"tracks/every.3do"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output,
            "every.obj: 5 vertices, 4 faces (F01 2, F02 2), 1 polygon without a corner that "
            "has coordinates\n");
  const std::string expected =
      "# From tracks/every.3do, an N1 3DO object: 5 vertices, 5 polygons\n" + kHeaderNote +
      "# 1 polygon corner names no vertex with coordinates: left out of the faces.\n"
      "# V01 4\nv 1 3 -2\n"
      "# V01 24\nv -5 2147483647 2147483648\n"
      "# V01 44\nv 10 30 -20\n"
      "# V02 64\nv 7 9 -8\n"
      "# V02 84\nv 0 0 0\n"
      "g F01\n"
      "# F01 120\nf 1 2 3\n"
      "# F01 164\nl 3 1\n"
      "# F01 184: no corner has coordinates, no face\n"
      "g F02\n"
      "# F02 144\np 4\n"
      "# F02 200\nl 4 5\n";
  EXPECT_EQ(dir.Read("every.obj"), expected);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"every.obj", "tracks"}));

  run = RunIn(dir.path(), "shapeobj", {"-o", "tracks/other.obj", "tracks/every.3do"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(dir.Read("tracks/other.obj"), expected);

  // The unchanged file goes back as it came: nothing moves, nothing is written.
  ASSERT_EQ(RunIn(dir.path(), "unshape", {"tracks/every.3do"}).status, 0);
  const auto vertex = dir.Read("vertex.def");
  run = RunIn(dir.path(), "shapeobj", {"--apply", "every.obj"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "vertex.def: no vertex moved, the file is as it was\n");
  EXPECT_EQ(dir.Read("vertex.def"), vertex);
}

// The car through an edit of one vertex: only its fields change in
// vertex.def, and reshape then changes only its bytes in the object.
TEST(ShapeobjProgram, AppliesAMovedVertexAndNothingElse) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(testing_support::PutCarWithItsObj(dir));
  const auto vertex = dir.Read("vertex.def");
  const auto flavor = dir.Read("flavor.def");
  // V01 84 is x -2000, y -900, z 800: OBJ -2000 800 900. x and the height
  // are rounded, y is -900.5 rounded away from zero.
  dir.Write("car.obj",
            ReplaceLine(dir.Read("car.obj"), "v -2000 800 900", "v -2500.4 8.005e2 +900.5\n"));
  auto run = RunIn(dir.path(), "shapeobj", {"--apply", "car.obj"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "vertex.def: 1 of 12 vertices moved\n");
  EXPECT_EQ(dir.Read("vertex.def"),
            ReplaceLine(vertex, "V01     84       -2000        -900         800\r",
                        "V01     84       -2500        -901         801\r\n"));
  EXPECT_EQ(dir.Read("flavor.def"), flavor);

  testing_support::ExpectOneVertexMoved(dir, "car.3do", vertex,
                                        "       -2000        -900         800",
                                        "       -2500        -901         801");
}

TEST(ShapeobjProgram, RefusesObjFilesThatNoLongerMatch) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(testing_support::PutCarWithItsObj(dir));
  const auto obj = dir.Read("car.obj");
  const auto vertex = dir.Read("vertex.def");
  const auto flavor = dir.Read("flavor.def");
  const std::string tail = ", which the flavors cannot follow";
  const struct {
    std::string edited;
    std::string output;
  } cases[] = {
      {obj + "v 1 2 3\n",
       Stop("car.obj has 13 vertices and vertex.def 12: vertices were added or removed" + tail)},
      {ReplaceLine(obj, "# V01 4", "# V01 24\n"),
       Stop("The vertex V01 24 stands where vertex.def has V01 4: the vertices were reordered",
            "car.obj, line 7")},
      {obj + "f 1 2 3\n",
       Stop("A face was added after the last polygon" + tail, "car.obj, line 46")},
      {ReplaceLine(obj, "f 5 6 7 8", ""),
       Stop("The face of F01 276 was removed" + tail, "car.obj, line 35")},
      {ReplaceLine(obj, "f 1 2 3 4", "f 1 2 3 4\nf 9 10 11\n"),
       Stop("A face was added before the face of F01 276" + tail, "car.obj, line 33")},
      {ReplaceLine(obj, "f 1 4 8 5", "f 1 4 8 6\n"),
       Stop(
           "The face of F01 360 was changed: its corners are 1 4 8 6, the polygon's 1 4 8 5" + tail,
           "car.obj, line 40")},
      {ReplaceLine(obj, "g F02", "g F02\nf 1 2 3\n"),
       Stop("A face was added before the face of F02 416" + tail, "car.obj, line 44")},
      {ReplaceLine(obj, "v -2000 0 900", "v 3e9 0 900\n"),
       Stop("The vertex V01 4 gets x = 3000000000, which does not fit 32 bits", "car.obj, line 7")},
      {ReplaceLine(obj, "v 2000 0 900", "v 2000 0 -2147483648.2\n"),
       Stop("The vertex V01 24 gets y = 2147483648, which does not fit 32 bits",
            "car.obj, line 9")},
      {ReplaceLine(obj, "v 2000 0 900", "v 2000 zero 900\n"),
       Stop("Invalid number in a vertex (v): zero", "car.obj, line 9")},
      {ReplaceLine(obj, "f 1 2 3 4", "f 1 2 3 40\n"),
       Stop("A face names the vertex 40 of 12 so far", "car.obj, line 32")},
  };
  for (const auto& c : cases) {
    dir.Write("edited.obj", c.edited);
    std::string expected = c.output;
    for (std::size_t at; (at = expected.find("car.obj")) != std::string::npos;)
      expected.replace(at, 7, "edited.obj");
    const auto run = RunIn(dir.path(), "shapeobj", {"--apply", "edited.obj"});
    EXPECT_EQ(run.status, 1) << c.output;
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(dir.Read("vertex.def"), vertex);
    EXPECT_EQ(dir.Read("flavor.def"), flavor);
  }

  // Definition files that cannot be matched, or are not files of the folder.
  const std::string twice = vertex + "V01      4           0           0           0\r\n";
  dir.Write("vertex.def", twice);
  auto run = RunIn(dir.path(), "shapeobj", {"--apply", "car.obj"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            Stop("vertex.def lists the ID 4 twice: its vertices cannot be matched with the OBJ's"));
  EXPECT_EQ(dir.Read("vertex.def"), twice);
  // A link is a POSIX one: a Windows program under wine sees the file.
  if (testing_support::ForeignPrograms()) return;
  std::filesystem::remove(dir / "vertex.def");
  dir.Write("elsewhere.def", vertex);
  std::filesystem::create_symlink("elsewhere.def", dir / "vertex.def");
  run = RunIn(dir.path(), "shapeobj", {"--apply", "car.obj"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, Stop("vertex.def is a link: it is not followed"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "vertex.def"));
}

TEST(ShapeobjProgram, StopsAndCommandLineErrors) {
  TempDir dir;
  dir.Write("span.3do", ReadSample("span_n2.3do"));
  dir.Write("tower.3do", ReadSample("tower_gp.3do"));
  dir.Write("car.3do", ReadSample("car.3do"));
  const std::string usage =
      "Syntax error:\n     shapeobj [-o <obj file>] <3do file>\n"
      "     shapeobj --apply <obj file>\n"
      "Try \"shapeobj --help\" for more.\n\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string output;
  } cases[] = {
      {{"span.3do"}, 1, Stop("span.3do is an N2 3DO file: only N1 objects can be written as OBJ")},
      {{"tower.3do"}, 1, Stop("tower.3do is a GP 3DO file: only N1 objects can be written as OBJ")},
      {{"missing.3do"}, 1, "ERROR: Can't open file:  missing.3do\n\n"},
      {{"-o", "car.3do", "car.3do"},
       1,
       Stop("The OBJ file car.3do would replace its own 3DO file")},
      // No definition files in the folder.
      {{"--apply", "car.3do"}, 1, "ERROR: Can't open file:   vertex.def\n\n"},
      {{}, 2, usage},
      {{"car.3do", "car.3do"}, 2, usage},
      {{"-o"}, 2, usage},
      {{"--apply", "-o", "x.obj", "car.obj"},
       2,
       "Syntax error:\n--apply writes vertex.def: it takes no -o\n" + usage.substr(14)},
      {{"-"},
       2,
       "Syntax error:\nAn OBJ file of standard input (-) needs a name: -o <obj file>\n" +
           usage.substr(14)},
      {{"--frobnicate", "car.3do"}, 2, usage},
  };
  for (const auto& c : cases) {
    const auto run = RunIn(dir.path(), "shapeobj", c.args);
    EXPECT_EQ(run.status, c.status) << c.output;
    EXPECT_EQ(run.output, c.output);
  }
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"car.3do", "span.3do", "tower.3do"}));
}

// OBJ as editors write it: every corner form, continued lines, CR LF,
// comments after a statement, statements that do not matter here.
TEST(ShapeobjReader, ReadsWhatEditorsWrite) {
  const auto obj = shapeobj::ReadObj(
      "# V02 64\r\nv 1 2 3 1.0\r\nvt 0.5 0.5\nvn 0 1 0\nv -4.5 +5 6e1 0.1 0.2 0.3\n"
      "o thing\ns off\nusemtl none\nv 7 8 9 # a comment\n"
      "# F02 144: the rest is free\nf 1/1 2//1 -1/1/1\nf 3 \\\n 2 \\\n1\nl 1 2\np -3\n",
      "in.obj");
  ASSERT_EQ(obj.vertices.size(), 3u);
  EXPECT_EQ(obj.vertices[0].coord, (std::array<double, 3>{1, 2, 3}));
  EXPECT_EQ(obj.vertices[0].label.keyword, "V02");
  EXPECT_EQ(obj.vertices[0].label.id, 64);
  EXPECT_EQ(obj.vertices[1].coord, (std::array<double, 3>{-4.5, 5, 60}));
  EXPECT_TRUE(obj.vertices[1].label.keyword.empty());
  EXPECT_EQ(obj.vertices[2].line, 9);
  ASSERT_EQ(obj.faces.size(), 4u);
  EXPECT_EQ(obj.faces[0].corners, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(obj.faces[0].label.keyword, "F02");
  EXPECT_EQ(obj.faces[0].label.id, 144);
  EXPECT_EQ(obj.faces[1].corners, (std::vector<std::uint32_t>{2, 1, 0}));
  EXPECT_EQ(obj.faces[1].line, 12);
  EXPECT_TRUE(obj.faces[1].label.keyword.empty());
  EXPECT_EQ(obj.faces[2].corners, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(obj.faces[3].corners, (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(obj.faces[3].line, 16);

  const struct {
    std::string text;
    std::string message;
    std::string where;
  } stops[] = {
      {"v 1 2\n", "A vertex (v) needs three coordinates", "in.obj, line 1"},
      {"v 1 2 nan\n", "Invalid number in a vertex (v): nan", "in.obj, line 1"},
      {"v 1 2 3\n\nf 0 1\n", "Invalid vertex index in a face: 0", "in.obj, line 3"},
      {"v 1 2 3\nf 1 2\nv 1 2 3\n", "A face names the vertex 2 of 1 so far", "in.obj, line 2"},
      {"v 1 2 3\nf -2\n", "A face names the vertex -2 of 1 so far", "in.obj, line 2"},
      {"f\n", "A face without corners", "in.obj, line 1"},
  };
  for (const auto& s : stops) {
    try {
      shapeobj::ReadObj(s.text, "in.obj");
      ADD_FAILURE() << s.text;
    } catch (const toolkit::FatalStop& stop) {
      EXPECT_EQ(stop.message(), s.message);
      EXPECT_EQ(stop.where().Text(), s.where);
    }
  }
}

// New coordinates go into exactly their fields: the columns they had, one
// blank kept before a longer number, a tab or a line break before a field
// left alone, and every other byte (comments, CR LF, what follows a Ctrl-Z)
// as it was.
TEST(ShapeobjVertexFields, RewritesOnlyTheChangedFields) {
  const std::string text = Crlf(
                               "REM banner\nTYP 1\nV01      4       -2000        -900           0\n"
                               "REM 1 2 3\nF00      8\nV02     12 +0005\t7\n 9  1  2\n"
                               "V01     32           1           2           3\n") +
                           "\x1aV01 99 1 1 1";
  const auto lines = shapeobj::FindVertexLines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].keyword, "V02");
  EXPECT_EQ(lines[1].id, 12);
  EXPECT_EQ(lines[1].coord[0].value, 5);
  const auto out = shapeobj::RewriteCoordinates(
      text, lines, {{-2000, 1234567890, -2147483647 - 1}, {5, 70, 90}, {1, 2, 3}});
  EXPECT_EQ(out, Crlf("REM banner\nTYP 1\nV01      4       -2000  1234567890 -2147483648\n"
                      "REM 1 2 3\nF00      8\nV02     12 +0005\t70\n 90  1  2\n"
                      "V01     32           1           2           3\n") +
                     "\x1aV01 99 1 1 1");
}

}  // namespace
