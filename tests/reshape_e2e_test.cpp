// The built reshape program (with slotfill beside it), run in a temporary
// folder: the screen, the exit status, the output file, and what a stop
// leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/banner.hpp"
#include "support/n1_builder.hpp"
#include "support/reshape_run.hpp"
#include "support/run.hpp"
#include "support/unshape_run.hpp"

namespace {

using testing_support::FlavorDef;
using testing_support::ReshapeText;
using testing_support::RunIn;
using testing_support::TempDir;
using testing_support::UnshapeBytes;
using testing_support::VertexDef;

namespace fs = std::filesystem;

std::string Banner() {
  return testing_support::BannerText("Reshape v5.21");
}

// Comes before the closing line of a finished or stopped build. The "Can't open file" and
// syntax-error screens end without it.
const std::string kRule = std::string(78, '-') + "\n";
const std::string kTryReshape = "Try \"reshape --help\" for more.\n";
// Fits kN1Vertex: in F01 30 7 1 10 20 the 1 is followed by two references, one more than the
// count, and they name V01 10 and V01 20. Both vertices are thus named, and a build from this pair
// prints no warnings.
const std::string kN1Flavor = FlavorDef("NUM 1 0 0\nFIL car.bmp\nF01 30 7 1 10 20\nF11 40 1 30\n");
const std::string kN1Vertex = VertexDef(1, "V01 10 1 2 3\nV01 20 4 5 6\n");

std::vector<std::string> Names(std::initializer_list<const char*> names) {
  return std::vector<std::string>(names.begin(), names.end());
}

const std::string kN1Steps =
    "Creating Temp File ... DONE\n"
    "Creating Header ...... DONE\n"
    "Reading Vertices ..... DONE\n"
    "Reading Flavors ...... DONE\n"
    "Updating Header ...... DONE\n";
// Differs from kN1Steps by the "Reading File Names" line; which of the two to expect follows from
// the TYP number in vertex.def.
const std::string kN2Steps =
    "Creating Temp File ... DONE\n"
    "Creating Header ...... DONE\n"
    "Reading Vertices ..... DONE\n"
    "Reading File Names ... DONE\n"
    "Reading Flavors ...... DONE\n"
    "Updating Header ...... DONE\n";

// The log of a build that succeeded with these warning lines.
std::string BuiltWith(const std::string& steps, const std::string& warnings,
                      const std::string& name = "car.3do") {
  // The name is right-aligned in 12 columns: car.3do has 7 characters and gets 5 spaces, while a
  // name of 12 or more is printed as it is. The size test is needed because 12 - name.size() is
  // unsigned and would wrap to a huge count for a longer name.
  std::string padded = std::string(name.size() < 12 ? 12 - name.size() : 0, ' ') + name;
  return Banner() + steps + warnings + kRule + "The file " + padded + " was created\n\n";
}

// True when unshape reads the object and reshape of its text gives the same
// bytes back.
bool ComesBack(const std::vector<std::uint8_t>& object) {
  // A stop in either direction counts as not coming back. What is compared is object bytes, not
  // text, so it does not matter if unshape numbers the IDs differently.
  const auto text = UnshapeBytes(object);
  if (text.stop) return false;
  const auto again = ReshapeText(text.flavor, text.vertex);
  return !again.stop && again.bytes == object;
}

TEST(ReshapeProgram, BuildsAnN1File) {
  TempDir dir;
  dir.Write("flavor.def", kN1Flavor);
  dir.Write("vertex.def", kN1Vertex);
  dir.Write("car.3do", std::string("the old object"));
  const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
  EXPECT_EQ(run.status, 0);
  // Spelled out without BuiltWith, so the padding is checked against literal text: 5 spaces of
  // padding and the one after "file" make six before car.3do.
  EXPECT_EQ(run.output, Banner() +
                            "Creating Temp File ... DONE\n"
                            "Creating Header ...... DONE\n"
                            "Reading Vertices ..... DONE\n"
                            "Reading Flavors ...... DONE\n"
                            "Updating Header ...... DONE\n" +
                            kRule + "The file      car.3do was created\n\n");
  EXPECT_EQ(dir.ReadBytes("car.3do"), ReshapeText(kN1Flavor, kN1Vertex).bytes);
  EXPECT_EQ(dir.Files(), Names({"car.3do", "flavor.def", "vertex.def"}));  // offsets.tmp is gone
}

TEST(ReshapeProgram, BuildsAnN2File) {
  TempDir dir;
  // N2 text carries no NUM line here, and its long FIL name is accepted, while the name of a
  // needed file in N1 text keeps 8 characters (see the stops below).
  const auto flavor = FlavorDef("FIL a-long-texture-name.bmp\nF03 4 1 2 3\nF04 9 1 4\n");
  const auto vertex = VertexDef(2, "VTX 1 2 3 4\n");
  dir.Write("flavor.def", flavor);
  dir.Write("vertex.def", vertex);
  const auto run = RunIn(dir.path(), "reshape", {"a-long-object-name.3do"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, Banner() +
                            "Creating Temp File ... DONE\n"
                            "Creating Header ...... DONE\n"
                            "Reading Vertices ..... DONE\n"
                            "Reading File Names ... DONE\n"
                            "Reading Flavors ...... DONE\n"
                            "Updating Header ...... DONE\n" +
                            kRule + "The file a-long-object-name.3do was created\n\n");
  EXPECT_EQ(dir.ReadBytes("a-long-object-name.3do"), ReshapeText(flavor, vertex).bytes);
  EXPECT_FALSE(dir.Has("offsets.tmp"));
}

TEST(ReshapeProgram, CommandLineAndMissingFiles) {
  TempDir dir;
  // No argument and one too many give the same screen and status 2, which keeps a command-line
  // mistake apart from the status 1 of a build that stops.
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
    const auto run = RunIn(dir.path(), "reshape", args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output,
              Banner() + "Syntax error:\n       reshape <3do file>\n" + kTryReshape + "\n");
  }
  dir.Write("flavor.def", kN1Flavor);
  auto run = RunIn(dir.path(), "reshape", {"car.3do"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            Banner() + "ERROR: Can't open file:   vertex.def\nvertex.def: no such file\n\n");
  // Turns the situation round: vertex.def now exists, holding flavor text, and flavor.def does
  // not. The run still reports the absent file, so that check comes before the content of
  // vertex.def is judged.
  fs::rename(dir / "flavor.def", dir / "vertex.def");
  run = RunIn(dir.path(), "reshape", {"car.3do"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            Banner() + "ERROR: Can't open file:   flavor.def\nflavor.def: no such file\n\n");
  EXPECT_EQ(dir.Files(), Names({"vertex.def"}));
}

// Each warning says what unshape will not show back as it was written. The
// object is the one built without warnings, the status 0; and the object
// survives unshape and reshape exactly when no warning says otherwise (an ID
// given twice in the text only loses the text's IDs).
TEST(ReshapeProgram, WarnsAboutWhatWillNotComeBack) {
  struct Case {
    const char* name;
    int type;
    // A code is 0x80000000 plus the flavor number: 2147483665 is 2147483648 + 17, hence F17.
    // -2147483630 is 0x80000012, one past that, and draws no warning in the first row. The bare
    // 0x80000000 passes as a coordinate but ends an F13.
    std::string flavor;  // lines with LF
    // The last two V02 numbers share one long, low half first: 1 and 32768 (0x8000) make
    // 0x80000001, the code of an F01. The pair 0 and 32768 makes 0x80000000 and draws no warning.
    std::string vertex;
    std::string warnings;
    // A duplicate alone does not make this false. With ID 10 in both files, F01 30 comes before
    // F03 10 and points to the vertex, F04 31 comes after it and points to the F03, so both
    // records stay in use.
    bool comes_back;
  } cases[] = {
      {"values near the flavor codes, every vertex named", 1,
       "NUM 0 0 0\nF01 30 7 1 10 20\nF02 31 0 -2147483647 0 60\nF11 40 1 50\n"
       "F13 41 30 -2147483630 30\nF16 42 41 0\n",
       "V01 10 -2147483648 -2147483630 2147483648\nV01 20 4 5 6\nF00 50\n"
       "V02 60 1 2 3 0 32768\n",
       "", true},
      {"an ID given twice in vertex.def", 1, "NUM 0 0 0\nF01 30 7 0 10\n",
       "V01 10 1 2 3\nV01 10 4 5 6\n",
       "Warning: ID 10 is given twice: vertex.def, line 6 and line 7\n"
       "Warning: V01 10 (vertex.def, line 6) is named by no flavor; unshape will not list it\n",
       false},
      {"IDs written with a sign, leading zeros or on the next line", 1,
       "NUM 0 0 0\nF01 30 7 0 20\n", "V01\t+10 1 2 3\nV01\n 010 4 5 6\nF00 0020\n",
       "Warning: ID 10 is given twice: vertex.def, line 6 and line 7\n"
       "Warning: V01 10 (vertex.def, line 6) is named by no flavor; unshape will not list it\n"
       "Warning: V01 10 (vertex.def, line 7) is named by no flavor; unshape will not list it\n",
       false},
      {"an ID given in both files", 1, "NUM 0 0 0\nF01 30 7 0 10\nF03 10 1 2 3\nF04 31 0 0 10\n",
       "V01 10 1 2 3\n",
       "Warning: ID 10 is given twice: vertex.def, line 6 and flavor.def, line 7\n", true},
      {"vertices that no polygon or F11 names", 1,
       "NUM 0 0 0\nF01 30 7 0 10\nF04 31 0 0 20\nF16 32 60 1 50\n",
       "V01 10 1 2 3\nV01 20 4 5 6\nF00 50\nV02 60 1 2 3 4 5\n",
       "Warning: V01 20 (vertex.def, line 7) is named by no flavor; unshape will not list it\n"
       "Warning: F00 50 (vertex.def, line 8) is named by no flavor; unshape will not list it\n"
       "Warning: V02 60 (vertex.def, line 9) is named by no flavor; unshape will not list it\n",
       false},
      {"a coordinate that is a flavor code", 1, "NUM 0 0 0\nF01 30 7 0 10\n",
       "V01 10 1 -2147483647 3\n",
       "Warning: vertex.def, line 6: -2147483647 is the long 0x80000001, which unshape reads as "
       "the code of an F01\n",
       false},
      {"a coordinate written as the unsigned code", 1, "NUM 0 0 0\nF01 30 7 0 10\n",
       "V01 10 1 2 2147483665\n",
       "Warning: vertex.def, line 6: 2147483665 is the long 0x80000011, which unshape reads as "
       "the code of an F17\n",
       false},
      {"two V02 numbers that form a flavor code", 1, "NUM 0 0 0\nF02 30 0 0 0 10\n",
       "V02 10 -1200 -700 1300 1 32768\n",
       "Warning: vertex.def, line 6: 1 32768 forms the long 0x80000001, which unshape reads as "
       "the code of an F01\n",
       false},
      {"an F13 value that is the scan's stop", 1,
       "NUM 0 0 0\nF03 30 1 2 3\nF13 40 30 -2147483648 30\nF16 41 40 0\n", "",
       "Warning: flavor.def, line 7: -2147483648 is the long 0x80000000, at which unshape ends the "
       "F13\n",
       false},
      {"an F13 value that is a flavor code", 1,
       "NUM 0 0 0\nF03 30 1 2 3\nF13 40 30\n 2147483651 30\nF16 41 40 0\n", "",
       "Warning: flavor.def, line 8: 2147483651 is the long 0x80000003, which unshape reads as the "
       "code of an F03 and ends the F13\n",
       false},
      {"an N2 ID given twice", 2, "F03 4 1 2 3\nF03 4 5 6 7\nF04 9 1 4\n", "VTX 1 2 3 4\n",
       "Warning: ID 4 is given twice: flavor.def, line 5 and line 6\n", true},
      {"IDs given again and again, in turn", 1, "NUM 0 0 0\nF01 30 7 0 10\nF03 20 1 2 3\n",
       "V01 10 1 2 3\nV01 20 1 2 3\nV01 10 4 5 6\nV01 20 4 5 6\nV01 10 7 8 9\n",
       "Warning: ID 10 is given twice: vertex.def, line 6 and line 8\n"
       "Warning: ID 20 is given twice: vertex.def, line 7 and line 9\n"
       "Warning: ID 10 is given twice: vertex.def, line 8 and line 10\n"
       "Warning: ID 20 is given twice: vertex.def, line 9 and flavor.def, line 7\n"
       "Warning: V01 10 (vertex.def, line 6) is named by no flavor; unshape will not list it\n"
       "Warning: V01 20 (vertex.def, line 7) is named by no flavor; unshape will not list it\n"
       "Warning: V01 10 (vertex.def, line 8) is named by no flavor; unshape will not list it\n"
       "Warning: V01 20 (vertex.def, line 9) is named by no flavor; unshape will not list it\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto flavor = FlavorDef(c.flavor);
    const auto vertex = VertexDef(c.type, c.vertex);
    dir.Write("flavor.def", flavor);
    dir.Write("vertex.def", vertex);
    const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, BuiltWith(c.type == 1 ? kN1Steps : kN2Steps, c.warnings));
    const auto built = ReshapeText(flavor, vertex);
    // After a stop there would be no object to compare. The ASSERT ends the whole test, so the
    // rows after this one are not run.
    ASSERT_FALSE(built.stop);
    EXPECT_EQ(dir.ReadBytes("car.3do"), built.bytes);
    // The N2 row's comes_back is not compared.
    if (c.type == 1) {
      EXPECT_EQ(ComesBack(built.bytes), c.comes_back);
    }
    EXPECT_EQ(dir.Files(), Names({"car.3do", "flavor.def", "vertex.def"}));
  }
}

// At most 20 warning lines, then one that counts the rest.
TEST(ReshapeProgram, TwentyWarningsThenTheirCount) {
  std::string vertex;
  for (int id = 10; id < 35; ++id)
    vertex += "V01 " + std::to_string(id) + " 1 2 3\n";
  TempDir dir;
  const auto flavor = FlavorDef("NUM 0 0 0\nF03 40 1 2 3\n");
  dir.Write("flavor.def", flavor);
  dir.Write("vertex.def", VertexDef(1, vertex));
  const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
  EXPECT_EQ(run.status, 0);
  std::string warnings;
  for (int id = 10; id < 30; ++id) {
    warnings += "Warning: V01 " + std::to_string(id) + " (vertex.def, line " +
                std::to_string(id - 4) + ") is named by no flavor; unshape will not list it\n";
  }
  warnings += "Warning: 5 more warnings not shown\n";
  EXPECT_EQ(run.output, BuiltWith(kN1Steps, warnings));
  EXPECT_EQ(dir.ReadBytes("car.3do"), ReshapeText(flavor, VertexDef(1, vertex)).bytes);
}

// Every ID of vertex.def given a second time: the warnings name each pair
// in the order of the second lines, as many as there are.
TEST(ReshapeProgram, ManyIdsGivenTwice) {
  std::string lines;
  for (int id = 10; id < 3010; ++id)
    lines += "V01 " + std::to_string(id) + " 1 2 3\n";
  std::string flavor = "NUM 0 0 0\n";
  // Each F01 names four neighbouring IDs, its 3 being one less than the references that follow, so
  // 750 of them cover IDs 10 to 3009. Adding 9000 keeps their own IDs clear of the vertices, so
  // they add no duplicates.
  for (int id = 10; id < 3010; id += 4)
    flavor += "F01 " + std::to_string(id + 9000) + " 7 3 " + std::to_string(id) + " " +
              std::to_string(id + 1) + " " + std::to_string(id + 2) + " " + std::to_string(id + 3) +
              "\n";
  TempDir dir;
  dir.Write("flavor.def", FlavorDef(flavor));
  dir.Write("vertex.def", VertexDef(1, lines + lines));
  const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
  EXPECT_EQ(run.status, 0);
  std::string warnings;
  for (int id = 10; id < 30; ++id) {
    warnings += "Warning: ID " + std::to_string(id) + " is given twice: vertex.def, line " +
                std::to_string(id - 4) + " and line " + std::to_string(id - 4 + 3000) + "\n";
  }
  // 2980 more pairs, and the 3000 first lines that no flavor names now.
  warnings += "Warning: 5980 more warnings not shown\n";
  EXPECT_EQ(run.output, BuiltWith(kN1Steps, warnings));
}

// A UTF-8 byte-order mark at the start of either file is skipped, and the
// warnings say so first; the object is the one built without the marks.
TEST(ReshapeProgram, ByteOrderMarksAreSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  const auto flavor = FlavorDef("NUM 0 0 0\nF01 30 7 0 10\n");
  const auto vertex = VertexDef(1, "V01 10 1 2 3\n");
  const auto plain = ReshapeText(flavor, vertex).bytes;
  const std::string vertex_mark =
      "Warning: vertex.def starts with a UTF-8 byte-order mark, which was skipped\n";
  const std::string flavor_mark =
      "Warning: flavor.def starts with a UTF-8 byte-order mark, which was skipped\n";
  const struct {
    bool in_flavor, in_vertex;
    std::string warnings;
  } cases[] = {{true, false, flavor_mark},
               {false, true, vertex_mark},
               {true, true, vertex_mark + flavor_mark}};
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("flavor.def", (c.in_flavor ? mark : "") + flavor);
    dir.Write("vertex.def", (c.in_vertex ? mark : "") + vertex);
    auto run = RunIn(dir.path(), "reshape", {"car.3do"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, BuiltWith(kN1Steps, c.warnings));
    EXPECT_EQ(dir.ReadBytes("car.3do"), plain);
    // The object just built is the second argument; two plain arguments are a syntax error, this
    // form is not. The search asks for the warnings followed directly by the rule and leaves the
    // rest of the screen open.
    run = RunIn(dir.path(), "reshape", {"--check", "car.3do"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find(c.warnings + kRule), std::string::npos) << run.output;
  }
  // A mark anywhere else is a word like any other.
  TempDir dir;
  dir.Write("flavor.def", flavor);
  dir.Write("vertex.def", "REM\n" + mark + "TYP 1\n");
  const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Type of file not defined"), std::string::npos) << run.output;
}

// An object whose last flavor is an F13 (its chain runs to the end of the
// file) comes back byte for byte through unshape and reshape, whether the
// chain ends after its first reference or after a pair.
TEST(ReshapeProgram, LastFlavorAnF13ComesBack) {
  for (const bool pair : {false, true}) {
    SCOPED_TRACE(pair ? "a pair" : "one reference");
    testing_support::N1Builder o({1, 0, 0}, {"car.bmp"});
    o.Zero();
    const auto a = o.V01(1, 2, 3);
    const auto b = o.V01(4, 5, 6);
    // Laid out like F01 30 7 1 10 20: a value, a count of 1 and two references, here the results
    // of the V01 calls.
    const auto face = o.Flavor(1, {7, 1, a, b});
    // An F13 alternates reference, value, reference, so it has to end on a reference: one entry or
    // three here, with 99 as the value between. Two entries would end on a value, at which reshape
    // stops.
    const auto last = pair ? o.Flavor(13, {face, 99, face}) : o.Flavor(13, {face});
    const auto object = o.Build(last);
    TempDir dir;
    dir.Write("car.3do", object);
    // unshape writes the definition files that reshape then reads from the same folder, so without
    // them there is nothing to go on with.
    ASSERT_EQ(RunIn(dir.path(), "unshape", {"car.3do"}).status, 0);
    const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, BuiltWith(kN1Steps, ""));
    EXPECT_EQ(dir.ReadBytes("car.3do"), object) << testing_support::Hex(dir.ReadBytes("car.3do"));
  }
}

// After any stop: exit status 1, the old 3DO file as it was, no temporary
// file of the output, and no offsets.tmp (the run's slotfill made it).
TEST(ReshapeProgram, StopsLeaveTheOldFileUntouched) {
  struct Case {
    const char* name;
    std::string flavor;
    // kN1Vertex supplies IDs 10 and 20, so F13 4 10 7 can resolve its reference and stops over the
    // value 7. F04 4 0 0 5 stops although F03 5 follows a line later: a reference reaches back,
    // not ahead.
    std::string vertex;
    // The end of the screen up to the rule, which shows the step where the stop comes. The two
    // long-name rows differ in just that: the header step reads as many FIL names as NUM counts,
    // so the leftover ".bmp" is met there when a second name is due, and by the flavor step after
    // the last name.
    std::string screen_tail;
  } cases[] = {
      {"type 3", kN1Flavor, VertexDef(3, ""),
       "Creating Temp File ... DONE\nERROR\nType of file not specified\nvertex.def, line 5: \"3\"\n"
       "GP objects (TYP 3) cannot be rebuilt: reshape writes N1 (TYP 1) and N2 (TYP 2)\n"},
      {"type 4", kN1Flavor, VertexDef(4, ""),
       "Creating Temp File ... DONE\nERROR\nType of file not specified\nvertex.def, line 5: "
       "\"4\"\n"},
      // A needed file's name keeps 8 characters; the rest is the next word.
      {"long needed-file name (not the last)", FlavorDef("NUM 2 0 0\nFIL car-body.bmp\nFIL x\n"),
       kN1Vertex,
       "Creating Header ...... ERROR\nUnknown keyword in FLAVOR.TXT\nflavor.def, line 6, byte 267: "
       "\".bmp\"\n"
       "A needed file's name keeps 8 characters: \"car-body.bmp\" was read as \"car-body\" and "
       "the rest, \".bmp\", as the next keyword\n"},
      {"long needed-file name (the last)", FlavorDef("NUM 1 0 0\nFIL car-body.bmp\n"), kN1Vertex,
       "Reading Flavors ...... ERROR\nUnknown keyword in FLAVOR.TXT\nflavor.def, line 6, byte 267: "
       "\".bmp\"\n"
       "A needed file's name keeps 8 characters: \"car-body.bmp\" was read as \"car-body\" and "
       "the rest, \".bmp\", as the next keyword\n"},
      {"unknown keyword", FlavorDef("NUM 0 0 0\nF03 4 1 2 3\nF3 5\n"), kN1Vertex,
       "Reading Flavors ...... ERROR\nUnknown keyword in FLAVOR.TXT\nflavor.def, line 7, byte 266: "
       "\"F3\"\n"},
      {"forward reference", FlavorDef("NUM 0 0 0\nF04 4 0 0 5\nF03 5 1 2 3\n"), kN1Vertex,
       "Reading Flavors ...... ERROR\nInvalid reference to ID = 5\nflavor.def, line 6: \"5\"\n"},
      {"F13 ending on a value", FlavorDef("NUM 0 0 0\nF13 4 10 7\n"), kN1Vertex,
       "Reading Flavors ...... ERROR\nUnexpected error in Flavor 13\nflavor.def, line 6: \"F13\"\n"
       "F13 on line 6 ends with a value, where a reference is due\n"},
      {"not a number", kN1Flavor, VertexDef(1, "V01 10 1 2 three\n"),
       "Reading Vertices ..... ERROR\nInvalid number in VERTEX.TXT\nvertex.def, line 6, byte 263: "
       "\"three\"\n"},
      {"N2 mode", FlavorDef("F05 4 0 2 0 0\n"), VertexDef(2, ""),
       "Reading Flavors ...... ERROR\nInvalid mode in Flavor 5\nflavor.def, line 5: \"0\"\n"},
      // The count at fault is quoted, not the last one read.
      {"negative count", FlavorDef("NUM -1 0 0\nF01 30 7 1 10 20\n"), kN1Vertex,
       "Creating Header ...... ERROR\nInvalid number in FLAVOR.TXT\nflavor.def, line 5, byte 246: "
       "\"-1\"\n"},
      {"negative sum", FlavorDef("NUM 1 -3 1\nFIL a.bmp\n"), kN1Vertex,
       "Creating Header ...... ERROR\nInvalid number in FLAVOR.TXT\nflavor.def, line 5, byte 248: "
       "\"-3\"\n"},
      {"type with a fraction", kN1Flavor,
       [] {
         // Turns TYP 1 into TYP 1.5: 5 is the length of "TYP 1", so the insert lands right after
         // the digit. This relies on VertexDef writing exactly that text.
         std::string text = VertexDef(1, "V01 10 1 2 3\n");
         return text.insert(text.find("TYP 1") + 5, ".5");
       }(),
       "Creating Temp File ... DONE\nERROR\nInvalid number in VERTEX.TXT\nvertex.def, line 5, byte "
       "247: "
       "\"1.5\"\n"},
      {"no type line", kN1Flavor, "V01 10 1 2 3\n",
       "Creating Temp File ... DONE\nERROR\nType of file not defined\nvertex.def, line 1: "
       "\"V01\"\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("flavor.def", c.flavor);
    dir.Write("vertex.def", c.vertex);
    dir.Write("car.3do", std::string("the old object"));
    const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
    EXPECT_EQ(run.status, 1) << c.name;
    const std::string tail = c.screen_tail + kRule + "Couldn't finish conversion\n\n";
    // For a screen shorter than the tail, the subtraction on the next line would wrap and substr
    // would throw instead of showing what was printed.
    ASSERT_GE(run.output.size(), tail.size()) << c.name;
    EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail) << c.name << run.output;
    EXPECT_EQ(dir.Read("car.3do"), "the old object") << c.name;
    EXPECT_EQ(dir.Files(), Names({"car.3do", "flavor.def", "vertex.def"})) << c.name;
  }
  // Without an old file, none is made.
  TempDir dir;
  dir.Write("flavor.def", kN1Flavor);
  dir.Write("vertex.def", VertexDef(3, ""));
  EXPECT_EQ(RunIn(dir.path(), "reshape", {"new.3do"}).status, 1);
  EXPECT_FALSE(dir.Has("new.3do"));
}

// Definition files of random bytes: a stop or an object, never a crash or a
// hang, never a temporary file or offsets.tmp left.
TEST(ReshapeProgram, DefinitionFilesOfRandomBytes) {
  TempDir dir;
  // A fixed start gives the same bytes on each run, so a failing round can be repeated.
  std::uint32_t seed = 20261221;
  auto next = [&seed] {
    // Unsigned arithmetic wraps modulo 2^32, as this generator needs. The shift drops the low 8
    // bits, which repeat with short periods under a power-of-two modulus.
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 8; ++round) {
    std::string flavor(200 + next() % 2000, '\0'), vertex(next() % 300, '\0');
    for (auto& c : flavor)
      c = static_cast<char>(next());
    for (auto& c : vertex)
      c = static_cast<char>(next());
    // Even rounds leave vertex.def raw; odd ones put the usual header before the bytes, so that a
    // type is defined. round % 4 / 2 is 0 for rounds 1 and 5 and 1 for rounds 3 and 7, giving TYP
    // 1 and TYP 2 in turn.
    if (round % 2) vertex = VertexDef(1 + round % 4 / 2, vertex);
    dir.Write("flavor.def", flavor);
    dir.Write("vertex.def", vertex);
    const auto run = RunIn(dir.path(), "reshape", {"x.3do"});
    // With this seed each round is expected to stop. Other bytes could yield an object and status
    // 0, so a new seed or generator may need other expectations here and in the listing below.
    EXPECT_EQ(run.status, 1) << round;
    EXPECT_LT(run.output.size(), 2000u) << round;
    EXPECT_EQ(dir.Files(), Names({"flavor.def", "vertex.def"})) << round;
  }
}

// No slotfill beside reshape nor on PATH: the build stops at once, and an
// offsets.tmp left from an earlier run is not used.
TEST(ReshapeProgram, StopsWhenSlotfillCannotRun) {
  TempDir dir;
  fs::create_directory(dir / "bin");
  fs::create_directory(dir / "work");
  fs::copy_file(testing_support::ProgramPath("reshape"), dir / "bin" / "reshape");
  const fs::path work = dir / "work";
  // A full table of empty slots: 3,200,000 IDs of 4 bytes are 12,800,000 bytes, and 0xFF bytes
  // read as -1. Its size and content would pass for a fresh one, so the stop has to come from
  // slotfill not running.
  dir.Write("work/offsets.tmp", std::vector<std::uint8_t>(12800000, 0xFF));
  dir.Write("work/flavor.def", kN1Flavor);
  dir.Write("work/vertex.def", kN1Vertex);
  const auto run = RunIn(work, (dir / "bin" / "reshape").string(), {"car.3do"});
  EXPECT_EQ(run.status, 1);
  // The line that says why names the reshape that ran (a Windows path under a runner).
  const std::string beside = testing_support::ForeignPrograms()
                                 ? ""
                                 : (dir / "bin" / "reshape").string() + " or on PATH\n";
  EXPECT_TRUE(run.output.starts_with(Banner() +
                                     "Creating Temp File ... ERROR\nCouldn't create offsets.tmp\n"
                                     "slotfill was not found beside " +
                                     beside))
      << run.output;
  EXPECT_TRUE(run.output.ends_with(" or on PATH\n" + kRule + "Couldn't finish conversion\n\n"))
      << run.output;
  EXPECT_FALSE(fs::exists(work / "car.3do"));
}

// The cases that need permissions to hold (not for root).
TEST(ReshapeProgram, FoldersAndFilesThatCannotBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  {
    // The output's folder cannot take a new file: stop before slotfill runs.
    TempDir dir;
    fs::create_directory(dir / "out");
    dir.Write("flavor.def", kN1Flavor);
    dir.Write("vertex.def", kN1Vertex);
    fs::permissions(dir / "out", fs::perms::owner_read | fs::perms::owner_exec);
    const auto run = RunIn(dir.path(), "reshape", {"out/car.3do"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.output,
        Banner() + "ERROR: Can't open file:  out/car.3do\nout/car.3do: permission denied\n\n");
    // offsets.tmp is not in the list and the screen has no "Creating Temp File" line: the output
    // is tried before the table is made.
    EXPECT_EQ(dir.Files(), Names({"flavor.def", "out", "vertex.def"}));
  }
  {
    // A read-only output is not replaced.
    TempDir dir;
    dir.Write("flavor.def", kN1Flavor);
    dir.Write("vertex.def", kN1Vertex);
    dir.Write("car.3do", std::string("keep"));
    // The folder stays writable, and a rename over car.3do needs no more than that, so the program
    // has to look at the file's own permission to refuse.
    fs::permissions(dir / "car.3do", fs::perms::owner_read);
    const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              Banner() + "ERROR: Can't open file:      car.3do\ncar.3do: read-only\n\n");
    EXPECT_EQ(dir.Read("car.3do"), "keep");
  }
  {
    // slotfill fails on a read-only offsets.tmp: its line, then the stop.
    TempDir dir;
    dir.Write("flavor.def", kN1Flavor);
    dir.Write("vertex.def", kN1Vertex);
    dir.Write("offsets.tmp", std::string("stale"));
    fs::permissions(dir / "offsets.tmp", fs::perms::owner_read);
    const auto run = RunIn(dir.path(), "reshape", {"car.3do"});
    EXPECT_EQ(run.status, 1);
    // slotfill writes to the same screen in the middle of reshape's line, so "Creating Temp File
    // ... " has to be out before slotfill starts. Its own line ends in \r\n, reshape's lines in
    // \n, and its error 005 comes back as status 5.
    EXPECT_EQ(run.output, Banner() +
                              "Creating Temp File ... Runtime error 005 at 0000:0011.\r\n"
                              "ERROR\nCouldn't create offsets.tmp\n"
                              "slotfill ended with status 5: access denied or read-only "
                              "(offsets.tmp, or the current folder)\n" +
                              kRule + "Couldn't finish conversion\n\n");
    EXPECT_FALSE(dir.Has("car.3do"));
  }
  {
    // offsets.tmp cannot be removed at the end: the object is made, status 255.
    TempDir dir;
    fs::create_directory(dir / "out");
    dir.Write("flavor.def", kN1Flavor);
    dir.Write("vertex.def", kN1Vertex);
    // Made beforehand because the locked folder cannot take a new file. An existing one can still
    // be written, so slotfill succeeds and the removal is what fails.
    dir.Write("offsets.tmp", std::string());
    // Removing a name needs write permission on its folder. The folder out keeps its own
    // permission, so the object can still be created there.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto run = RunIn(dir.path(), "reshape", {"out/car.3do"});
    // Given back before the checks: an ASSERT below may leave the test early, and the folder's
    // files could not be deleted while it is locked.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(run.status, 255);
    const std::string last = "The file  out/car.3do was created\n\n";
    ASSERT_GE(run.output.size(), last.size());
    EXPECT_EQ(run.output.substr(run.output.size() - last.size()), last);
    EXPECT_EQ(dir.ReadBytes("out/car.3do"), ReshapeText(kN1Flavor, kN1Vertex).bytes);
  }
}

}  // namespace
