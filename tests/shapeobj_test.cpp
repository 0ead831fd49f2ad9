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

// The rule that the screen draws before its closing line, 78 dashes wide.
const std::string kRule = std::string(78, '-') + "\n";

// The whole output of a run that ends in a stop. The line with the place appears only when `where`
// is given: stops about a file as a whole, such as a wrong vertex count, have none.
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
  // The line break is part of the search, so "# V01 4" does not match "# V01 44". It is replaced
  // as well: `to` has to bring its own, and an empty `to` removes the line. In CR LF text `from`
  // must end in the CR.
  const auto at = text.find(from + "\n");
  EXPECT_NE(at, std::string::npos) << from;
  // The failed expectation does not end the function, and replace would throw on npos.
  if (at == std::string::npos) return text;
  return text.replace(at, from.size() + 1, to);
}

TEST(ShapeobjProgram, WritesEveryKindOfFace) {
  TempDir dir;
  // The object lies in a subfolder to show that the OBJ goes to the current folder under the
  // object's base name, while its first line keeps the path as it was given.
  std::filesystem::create_directory(dir / "tracks");
  dir.Write("tracks/every.3do", testing_support::EveryFaceObject());
  auto run = RunIn(dir.path(), "shapeobj", {"tracks/every.3do"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output,
            "every.obj: 5 vertices, 4 faces (F01 2, F02 2), 1 polygon without a corner that "
            "has coordinates\n");
  // Faces are grouped by keyword, not by ID, so F01 184 comes before F02 144. The number of
  // corners left decides the statement: three give f, two l, one p, none only a comment. Corners
  // count the v lines from 1. The second vertex has y = -2147483648, whose negation 2147483648 no
  // longer fits 32 bits, so the sign has to be turned in a wider type.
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
  // The text is the same under another name, since the header names the object and not the OBJ
  // file.
  EXPECT_EQ(dir.Read("tracks/other.obj"), expected);

  // The unchanged file goes back as it came: nothing moves, nothing is written.
  ASSERT_EQ(RunIn(dir.path(), "unshape", {"tracks/every.3do"}).status, 0);
  // Read after unshape and compared after --apply. This also takes the OBJ value 2147483648 back
  // to -2147483648, and accepts the polygon that has only a comment and no face.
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
  // A failed ASSERT_ in the helper ends only the helper; the macro around it ends this test as
  // well, which would otherwise go on without its files.
  ASSERT_NO_FATAL_FAILURE(testing_support::PutCarWithItsObj(dir));
  const auto vertex = dir.Read("vertex.def");
  const auto flavor = dir.Read("flavor.def");
  // V01 84 is x -2000, y -900, z 800: OBJ -2000 800 900. x and the height
  // are rounded, y is -900.5 rounded away from zero. A long comment first
  // makes the OBJ more than the pieces it is read in.
  dir.Write("car.obj",
            "# " + std::string(3 << 20, 'x') + "\n" +
                ReplaceLine(dir.Read("car.obj"), "v -2000 800 900", "v -2500.4 8.005e2 +900.5\n"));
  auto run = RunIn(dir.path(), "shapeobj", {"--apply", "car.obj"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "vertex.def: 1 of 12 vertices moved\n");
  // -2500.4 becomes -2500, the height 8.005e2 is 800.5 and becomes 801, and the OBJ z of 900.5 is
  // negated to -900.5 and becomes -901. The searched line ends in a CR because the definition
  // files have CR LF.
  EXPECT_EQ(dir.Read("vertex.def"),
            ReplaceLine(vertex, "V01     84       -2000        -900         800\r",
                        "V01     84       -2500        -901         801\r\n"));
  EXPECT_EQ(dir.Read("flavor.def"), flavor);

  testing_support::ExpectOneVertexMoved(dir, "car.3do", vertex,
                                        "       -2000        -900         800",
                                        "       -2500        -901         801");
}

// Each edit of the OBJ breaks one thing that --apply relies on to match it with the definition
// files: the number and order of the vertices, the faces, or numbers that can be read and fit.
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
      // The stops come in the order of their kinds, not of the lines: a
      // statement that does not read, then the vertices, then the faces.
      {ReplaceLine(obj, "f 1 4 8 5", "f 1 4 8 6\n") + "v 1 2 3\n",
       Stop("car.obj has 13 vertices and vertex.def 12: vertices were added or removed" + tail)},
      {ReplaceLine(ReplaceLine(obj, "f 1 4 8 5", "f 1 4 8 6\n"), "# V01 4", "# V01 24\n"),
       Stop("The vertex V01 24 stands where vertex.def has V01 4: the vertices were reordered",
            "car.obj, line 7")},
      {ReplaceLine(obj, "f 1 4 8 5", "f 1 4 8 6\n") + "v 1 x 3\n",
       Stop("Invalid number in a vertex (v): x", "car.obj, line 46")},
  };
  for (const auto& c : cases) {
    dir.Write("edited.obj", c.edited);
    std::string expected = c.output;
    // The cases name car.obj, but the edited text is written to edited.obj so that the good file
    // stays for the checks after the loop. The replacement does not contain the searched name, so
    // the loop ends.
    for (std::size_t at; (at = expected.find("car.obj")) != std::string::npos;)
      expected.replace(at, 7, "edited.obj");
    const auto run = RunIn(dir.path(), "shapeobj", {"--apply", "edited.obj"});
    EXPECT_EQ(run.status, 1) << c.output;
    EXPECT_EQ(run.output, expected);
    // A refused OBJ must leave both definition files byte for byte as they were, which also lets
    // the next case start from the same state.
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
  // The file has to go first, because create_symlink fails when the name is taken. The target is
  // relative and so is looked up in the folder of the link.
  std::filesystem::remove(dir / "vertex.def");
  dir.Write("elsewhere.def", vertex);
  std::filesystem::create_symlink("elsewhere.def", dir / "vertex.def");
  run = RunIn(dir.path(), "shapeobj", {"--apply", "car.obj"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, Stop("vertex.def is a link: it is not followed"));
  // The link must still be a link afterwards, not replaced by a regular file of the same name.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "vertex.def"));
}

// --apply -d: the definition files of a folder of their own, as unshape -d
// writes them and reshape -d reads them; the messages name them there.
TEST(ShapeobjProgram, AppliesIntoTheFolderOfDashD) {
  // car.3do and car.obj stay in the current folder and only the definition files live in car/, so
  // a run that ignored -d would find no vertex.def.
  TempDir dir;
  dir.Write("car.3do", ReadSample("car.3do"));
  ASSERT_EQ(RunIn(dir.path(), "unshape", {"-d", "car", "car.3do"}).status, 0);
  ASSERT_EQ(RunIn(dir.path(), "shapeobj", {"car.3do"}).status, 0);
  const auto obj = dir.Read("car.obj");
  const auto vertex = dir.Read("car/vertex.def");
  const auto flavor = dir.Read("car/flavor.def");

  // One vertex too many makes a stop whose message has to carry the folder in the name of
  // vertex.def.
  dir.Write("more.obj", obj + "v 1 2 3\n");
  auto run = RunIn(dir.path(), "shapeobj", {"--apply", "-d", "car", "more.obj"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, Stop("more.obj has 13 vertices and car/vertex.def 12: vertices were added "
                             "or removed, which the flavors cannot follow"));
  run = RunIn(dir.path(), "shapeobj", {"--apply", "-d", "nowhere", "car.obj"});
  EXPECT_EQ(run.status, 1);
  // File names are right-aligned in 12 columns in this message. This one is longer, so only the
  // one blank after the colon remains.
  EXPECT_EQ(run.output,
            "ERROR: Can't open file: nowhere/vertex.def\nnowhere/vertex.def: no such file\n\n");
  EXPECT_EQ(dir.Read("car/vertex.def"), vertex);

  dir.Write("car.obj", ReplaceLine(obj, "v -2000 800 900", "v -2500 800 900\n"));
  run = RunIn(dir.path(), "shapeobj", {"--apply", "-d", "car", "car.obj"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "car/vertex.def: 1 of 12 vertices moved\n");
  EXPECT_EQ(dir.Read("car/vertex.def"),
            ReplaceLine(vertex, "V01     84       -2000        -900         800\r",
                        "V01     84       -2500        -900         800\r\n"));
  EXPECT_EQ(dir.Read("car/flavor.def"), flavor);
  // Neither definition file may appear in the current folder, where a run without -d would look
  // for them.
  EXPECT_FALSE(dir.Has("vertex.def"));
  EXPECT_FALSE(dir.Has("flavor.def"));
  // The workflow goes on with reshape -d.
  run = RunIn(dir.path(), "reshape", {"-d", "car", "car.3do"});
  EXPECT_EQ(run.status, 0) << run.output;
  // Unshaping the rebuilt object into a third folder shows that the moved vertex reached the
  // object and that nothing else in vertex.def changed on the way.
  ASSERT_EQ(RunIn(dir.path(), "unshape", {"-d", "again", "car.3do"}).status, 0);
  EXPECT_EQ(dir.Read("again/vertex.def"), dir.Read("car/vertex.def"));
}

// -o - sends the OBJ text or the picture to standard output, byte for byte
// what the file would hold, and the screen to standard error; a stop writes
// nothing there. A file named "-" is "./-".
TEST(ShapeobjAndShapeview, DashOutputIsStandardOutput) {
  TempDir dir;
  dir.Write("car.3do", ReadSample("car.3do"));
  dir.Write("after.3do", ReadSample("car.3do"));
  dir.Write("span.3do", ReadSample("span_n2.3do"));
  // shapeview appears with one object and with two, so both of its forms are held to the same rule
  // as shapeobj.
  const struct {
    std::string program;
    std::vector<std::string> objects;
  } cases[] = {
      {"shapeobj", {"car.3do"}},
      {"shapeview", {"car.3do"}},
      {"shapeview", {"car.3do", "after.3do"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + c.objects.back());
    // Puts the option before the objects, so that the runs of one case differ in nothing but the
    // output name.
    const auto with_output = [&](const std::string& output) {
      std::vector<std::string> args = {"-o", output};
      args.insert(args.end(), c.objects.begin(), c.objects.end());
      return args;
    };
    const auto to_file = RunIn(dir.path(), c.program, with_output("out.file"));
    ASSERT_EQ(to_file.status, 0) << to_file.output;
    // Taken after the run that wrote out.file, so the comparison below fails if the run with "-"
    // adds any file.
    const auto before = dir.Files();
    const auto run = testing_support::RunSplitIn(dir.path(), c.program, with_output("-"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, dir.Read("out.file"));
    // The screen text of the two runs differs only in how it names the output: the 8 characters of
    // "out.file" give way to "standard output".
    std::string screen = to_file.output;
    screen.replace(screen.find("out.file"), 8, "standard output");
    EXPECT_EQ(run.err, screen);
    EXPECT_EQ(dir.Files(), before);

    EXPECT_EQ(RunIn(dir.path(), c.program, with_output("./-")).status, 0);
    EXPECT_EQ(dir.Read("-"), dir.Read("out.file"));
    // Removed so that the next case cannot read the file of this one in place of its own.
    std::filesystem::remove(dir / "-");
  }
  // Without -o the name of the OBJ file comes from the object.
  EXPECT_EQ(RunIn(dir.path(), "shapeobj", {"car.3do"}).output,
            "car.obj: 12 vertices, 7 faces (F01 6, F02 1)\n");
  // Both programs refuse an N2 object. The message goes to standard error, so a pipe that expects
  // an OBJ or a picture receives nothing at all.
  for (const std::string program : {"shapeobj", "shapeview"}) {
    const auto run = testing_support::RunSplitIn(dir.path(), program, {"-o", "-", "span.3do"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("span.3do is an N2 3DO file"), std::string::npos) << run.err;
  }
}

TEST(ShapeobjProgram, StopsAndCommandLineErrors) {
  TempDir dir;
  dir.Write("span.3do", ReadSample("span_n2.3do"));
  dir.Write("tower.3do", ReadSample("tower_gp.3do"));
  dir.Write("car.3do", ReadSample("car.3do"));
  // "Syntax error:" and its line break are 14 characters, so usage.substr(14) is the usage alone,
  // for the cases that put a line of explanation between the two.
  const std::string usage =
      "Syntax error:\n     shapeobj [-o <obj file>] <3do file>\n"
      "     shapeobj --apply [-d <folder>] <obj file>\n"
      "Try \"shapeobj --help\" for more.\n\n";
  // An option without its value is reported in another form, with the program's name in front and
  // no blank line at the end. An empty folder name counts as a missing value.
  const std::string kDNeedsAValue =
      "shapeobj: option -d needs a value\nUsage: shapeobj [-o <obj file>] <3do file>\n"
      "       shapeobj --apply [-d <folder>] <obj file>\nTry \"shapeobj --help\" for more.\n";
  // Status 1 is for a run that stops at its files, 2 for a command line that cannot be carried
  // out. The names in the "Can't open file" cases fill 12 columns: missing.3do has 11 characters
  // and gets one blank more, vertex.def has 10 and gets two.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string output;
  } cases[] = {
      {{"span.3do"}, 1, Stop("span.3do is an N2 3DO file: only N1 objects can be written as OBJ")},
      {{"tower.3do"}, 1, Stop("tower.3do is a GP 3DO file: only N1 objects can be written as OBJ")},
      {{"missing.3do"}, 1, "ERROR: Can't open file:  missing.3do\nmissing.3do: no such file\n\n"},
      {{"-o", "car.3do", "car.3do"},
       1,
       Stop("The OBJ file car.3do would replace its own 3DO file")},
      // No definition files in the folder.
      {{"--apply", "car.3do"},
       1,
       "ERROR: Can't open file:   vertex.def\nvertex.def: no such file\n\n"},
      {{}, 2, usage},
      {{"car.3do", "car.3do"}, 2, usage},
      {{"--apply", "-o", "x.obj", "car.obj"},
       2,
       "Syntax error:\n--apply writes vertex.def: it takes no -o\n" + usage.substr(14)},
      {{"-"},
       2,
       "Syntax error:\nAn OBJ file of standard input (-) needs a name: -o <obj file>\n" +
           usage.substr(14)},
      {{"-d", "car", "car.3do"},
       2,
       "Syntax error:\n-d names the folder of the definition files, which only --apply reads\n" +
           usage.substr(14)},
      {{"--apply", "car.obj", "-d"}, 2, kDNeedsAValue},
      {{"--apply", "-d", "", "car.obj"}, 2, kDNeedsAValue},
  };
  for (const auto& c : cases) {
    const auto run = RunIn(dir.path(), "shapeobj", c.args);
    EXPECT_EQ(run.status, c.status) << c.output;
    EXPECT_EQ(run.output, c.output);
  }
  // After all the cases only the three inputs are there: no stop leaves an OBJ file or a part of
  // one behind.
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"car.3do", "span.3do", "tower.3do"}));
}

// The statements of an OBJ text, kept, read in pieces of `piece` bytes
// (0: all at once).
struct ReadObjFile : shapeobj::ObjStatements {
  struct Face {
    // Indices into the vertices counted from 0, where the OBJ text counts from 1 or, with a minus
    // sign, back from the last vertex read.
    std::vector<std::uint32_t> corners;
    std::int64_t line;
    // The keyword and ID of the comment before the face; the keyword is empty when the face has no
    // such comment.
    shapeobj::ObjLabel label;
  };
  std::vector<shapeobj::ObjVertex> vertices;
  std::vector<Face> faces;

  // Reads the whole text while constructing, so the lists are complete once the object exists. A
  // statement that cannot be read throws a FatalStop out of the constructor.
  ReadObjFile(std::string_view text, std::size_t piece) {
    const std::string name = "in.obj";
    shapeobj::ObjReader reader(name, *this);
    // A piece of 0 would never advance the loop. One more than the size takes the whole text in
    // one go and is not 0 even for an empty text.
    if (piece == 0) piece = text.size() + 1;
    for (std::size_t at = 0; at < text.size(); at += piece)
      reader.Read(text.substr(at, piece));
    // Needed for a last line without a line break, which the reader can only take as complete once
    // it knows that nothing follows.
    reader.End();
  }
  // The reader calls these two back in the order of the text, so a face arrives after the vertices
  // it names.
  void Vertex(const shapeobj::ObjVertex& v) override { vertices.push_back(v); }
  void Face(const shapeobj::ObjFace& f) override {
    faces.push_back({{f.corners.begin(), f.corners.end()}, f.line, f.label});
  }
};

// OBJ as editors write it: every corner form, continued lines, CR LF,
// comments after a statement, statements that do not matter here; the
// same whether the text comes whole or in pieces split anywhere (within a
// CR LF, right after a backslash).
TEST(ShapeobjReader, ReadsWhatEditorsWrite) {
  const std::string text =
      "# V02 64\r\nv 1 2 3 1.0\r\nvt 0.5 0.5\nvn 0 1 0\nv -4.5 +5 6e1 0.1 0.2 0.3\n"
      "o thing\ns off\nusemtl none\nv 7 8 9 # a comment\n"
      "# F02 144: the rest is free\nf 1/1 2//1 -1/1/1\nf 3 \\\n 2 \\\n1\nl 1 2\np -3\n";
  // Pieces of one byte put a split at each possible place; 2 and 7 cut within words and numbers at
  // other places than that.
  for (const std::size_t piece : {0, 1, 2, 7}) {
    SCOPED_TRACE(piece);
    const ReadObjFile obj(text, piece);
    ASSERT_EQ(obj.vertices.size(), 3u);
    // The fourth number of the v line is dropped, as are the three extra ones of the second
    // vertex, whose 6e1 is read as 60.
    EXPECT_EQ(obj.vertices[0].coord, (std::array<double, 3>{1, 2, 3}));
    EXPECT_EQ(obj.vertices[0].label.keyword, "V02");
    EXPECT_EQ(obj.vertices[0].label.id, 64);
    EXPECT_EQ(obj.vertices[1].coord, (std::array<double, 3>{-4.5, 5, 60}));
    // A label belongs to the one statement after it: the label V02 64 was used by the first vertex
    // and does not carry over.
    EXPECT_TRUE(obj.vertices[1].label.keyword.empty());
    EXPECT_EQ(obj.vertices[2].line, 9);
    ASSERT_EQ(obj.faces.size(), 4u);
    // 1/1, 2//1 and -1/1/1 name vertices 1, 2 and the last of the three read so far; what follows
    // the slashes does not count.
    EXPECT_EQ(obj.faces[0].corners, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(obj.faces[0].label.keyword, "F02");
    // The ID ends at the colon, so a label may go on with free text.
    EXPECT_EQ(obj.faces[0].label.id, 144);
    EXPECT_EQ(obj.faces[1].corners, (std::vector<std::uint32_t>{2, 1, 0}));
    EXPECT_EQ(obj.faces[1].line, 12);
    EXPECT_TRUE(obj.faces[1].label.keyword.empty());
    EXPECT_EQ(obj.faces[2].corners, (std::vector<std::uint32_t>{0, 1}));
    // With three vertices read, -3 is the first one, index 0.
    EXPECT_EQ(obj.faces[3].corners, (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(obj.faces[3].line, 16);
  }
  // A backslash at the end of a line joins the next one, here into the
  // comment, but nothing on the last line, with or without its line break.
  const std::pair<std::string, std::size_t> joins[] = {
      {"v 1 2 3 # \\\n", 1},
      {"v 1 2 3 # \\", 1},
      {"v 1 2 3 # \\\r\nv 4 5 6\n", 1},
      {"v 1 2 3 # \\\n\nv 4 5 6\n", 2},
  };
  // In the last case the backslash joins only the empty line, so the second v is a statement of
  // its own and the count is 2; in the case before, that v becomes part of the comment.
  for (const auto& [text, vertices] : joins) {
    for (const std::size_t piece : {0, 1, 10})
      EXPECT_EQ(ReadObjFile(text, piece).vertices.size(), vertices) << text << piece;
  }

  // A face may name only vertices that stand before it: vertex 2 is refused although a second v
  // follows. An index of 0 is invalid in itself, and -2 reaches back past the only vertex there
  // is.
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
    // The place must come out the same when the statement arrives byte by byte, so the line is
    // counted across pieces.
    for (const std::size_t piece : {0, 1}) {
      try {
        ReadObjFile(s.text, piece);
        // Reached only when the text was read without a stop, which would otherwise let the case
        // pass unnoticed.
        ADD_FAILURE() << s.text;
      } catch (const toolkit::FatalStop& stop) {
        EXPECT_EQ(stop.message(), s.message);
        EXPECT_EQ(stop.where().Text(), s.where);
      }
    }
  }
}

// New coordinates go into exactly their fields: the columns they had, one
// blank kept before a longer number, a tab or a line break before a field
// left alone, and every other byte (comments, CR LF, what follows a Ctrl-Z)
// as it was.
TEST(ShapeobjVertexFields, RewritesOnlyTheChangedFields) {
  // The last part is added outside Crlf, after the Ctrl-Z, so that it can be checked as raw bytes.
  const std::string text = Crlf(
                               "REM banner\nTYP 1\nV01      4       -2000        -900           0\n"
                               "REM 1 2 3\nF00      8\nV02     12 +0005\t7\n 9  1  2\n"
                               "V01     32           1           2           3\n") +
                           "\x1aV01 99 1 1 1";
  const auto lines = shapeobj::FindVertexLines(text);
  // The two V01 and the V02 count. The numbers after REM, the F00 and the V01 after the Ctrl-Z,
  // which ends the text, do not.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].keyword, "V02");
  EXPECT_EQ(lines[1].id, 12);
  EXPECT_EQ(lines[1].coord[0].value, 5);
  // One triple for each line found, in the same order. The smallest 32-bit number is written as a
  // subtraction because 2147483648 alone is not an int.
  const auto out = shapeobj::RewriteCoordinates(
      text, lines, {{-2000, 1234567890, -2147483647 - 1}, {5, 70, 90}, {1, 2, 3}});
  // 1234567890 takes two of the blanks before the old -900 and ends in the same column.
  // -2147483648 leaves a single blank. +0005 keeps its spelling because its value is still 5,
  // while 7 and 9 become 70 and 90 behind the tab and the line break, and the 1 and 2 after them
  // are not coordinates.
  EXPECT_EQ(out, Crlf("REM banner\nTYP 1\nV01      4       -2000  1234567890 -2147483648\n"
                      "REM 1 2 3\nF00      8\nV02     12 +0005\t70\n 90  1  2\n"
                      "V01     32           1           2           3\n") +
                     "\x1aV01 99 1 1 1");
}

}  // namespace
