// What unshape leaves in the folder and says on the screen: a stop leaves
// flavor.def and vertex.def exactly as they were (or absent) and no
// temporary file, --partial keeps what was read up to the stop, and an
// object that converts but does not fit its own header gets warning lines
// before the final rule, with status 0.
#include <gtest/gtest.h>

#include <random>

#include "support/fixture.hpp"
#include "support/run.hpp"
#include "support/samples.hpp"
#include "support/unshape_run.hpp"

namespace {

using testing_support::ReadSample;
using testing_support::RunIn;
using testing_support::TempDir;

const std::string kRule(78, '-');

// The GP sample with its F05's selector K (at 205) made invalid.
std::vector<std::uint8_t> DamagedGp() {
  auto bytes = ReadSample("tower_gp.3do");
  // Turns K from 12 into 2. The use of at() makes a sample that is too short throw instead of
  // writing outside the vector.
  bytes.at(205) = 2;
  return bytes;
}

// Meant for a length below the file's size; a larger one would add zeros instead.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// The first bytes of a PNG picture: signature, IHDR chunk of a 1 x 1 image.
std::vector<std::uint8_t> PngHead() {
  return testing_support::Bytes()
      .Ls({0x474E5089, 0x0A1A0A0D})
      .Ls({0x0D000000, 0x52444849, 0x01000000, 0x01000000})
      .Ls({0x00000608, 0x1F15C400, 0x00000089});
}

struct StopCase {
  const char* name;
  std::vector<std::uint8_t> object;
  std::string message;  // the stop's message line
};

// The order of the two runs matters: the plain run must leave the folder untouched, which can be
// checked only before the --partial run writes over the same files.
TEST(UnshapeKeepsFiles, AStopLeavesBothFilesAsTheyWere) {
  const StopCase cases[] = {
      {"damaged N1", Cut(ReadSample("car.3do"), 579), "Unexpected end of file in F16 at 564"},
      {"damaged N2", Cut(ReadSample("span_n2.3do"), 250), "Unexpected end of file in F04 at 237"},
      {"damaged GP", DamagedGp(), "Unexpected value = 2 in F05 at 209"},
  };
  // The text has no newline at its end, so even a rewrite that merely completed the last line
  // would be noticed.
  const std::string edited_flavor = "REM my own edits\r\nNUM  0  0  0\r\nF03      4 1 2 3";
  const std::string edited_vertex = "TYP 1\r\nV01      4  -2500  -900  0\r\n";
  for (const auto& c : cases) {
    for (const bool present : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (present ? ", hand-edited files" : ", no files"));
      TempDir dir;
      dir.Write("x.3do", c.object);
      if (present) {
        dir.Write("flavor.def", edited_flavor);
        dir.Write("vertex.def", edited_vertex);
      }
      const auto before = dir.Files();
      const auto run = RunIn(dir.path(), "unshape", {"x.3do"});
      EXPECT_EQ(run.status, 1) << run.output;
      // The progress lines before ERROR differ between the three readers, so the comparison covers
      // just the common end of the screen.
      EXPECT_TRUE(run.output.ends_with("ERROR\n" + c.message +
                                       "\nflavor.def and vertex.def were left as they were\n" +
                                       kRule + "\nCouldn't finish conversion\n\n"))
          << run.output;
      EXPECT_EQ(dir.Files(), before);  // no temporary file either
      if (present) {
        EXPECT_EQ(dir.Read("flavor.def"), edited_flavor);
        EXPECT_EQ(dir.Read("vertex.def"), edited_vertex);
      }

      // --partial writes what was read, the unfinished line included, over
      // the user's files, and the screen is the stop alone.
      const auto partial = RunIn(dir.path(), "unshape", {"--partial", "x.3do"});
      EXPECT_EQ(partial.status, 1) << partial.output;
      EXPECT_TRUE(partial.output.ends_with("ERROR\n" + c.message + "\n" + kRule +
                                           "\nCouldn't finish conversion\n\n"))
          << partial.output;
      const auto expected = testing_support::UnshapeBytes(c.object, "x.3do");
      // Makes sure that the expected bytes come from a conversion that stopped. A complete result
      // would turn the check of partial output into one of ordinary output.
      ASSERT_TRUE(expected.stop);
      EXPECT_EQ(dir.Read("flavor.def"), expected.flavor);
      EXPECT_EQ(dir.Read("vertex.def"), expected.vertex);
      // Both files must exist after --partial, even if neither was there before.
      EXPECT_EQ(dir.Files(), (std::vector<std::string>{"flavor.def", "vertex.def", "x.3do"}));
    }
  }
}

// A file whose N1 header cannot be read is no object: the stop says so in
// one line, and even --partial writes nothing.
TEST(UnshapeKeepsFiles, AFileThatIsNoObjectIsCalledSo) {
  // The record area is the first long of the file: the signature bytes give 1196314761, and the
  // text's first four characters give 0x20412023, which is 541138979. In the third case the counts
  // 1 + 1 + 1 ask for three names of 8 bytes, but only 4 of the 24 bytes lie behind the 20-byte
  // header.
  const StopCase cases[] = {
      {"PNG renamed .3do", PngHead(),
       "x.3do is not a 3DO object: its N1 header gives a record area of 1196314761 bytes, and "
       "the file has 36"},
      {"text", testing_support::Bytes().Text("# A title\n\nSome words of text.\n"),
       "x.3do is not a 3DO object: its N1 header gives a record area of 541138979 bytes, and "
       "the file has 31"},
      {"names that do not fit", testing_support::Bytes().Ls({0, 0, 1, 1, 1, 0}),
       "x.3do is not a 3DO object: its N1 header counts 3 needed file names, 24 bytes, and the "
       "file has 24"},
  };
  const std::string edited_flavor = "REM my own edits\r\n";
  for (const auto& c : cases) {
    for (const bool present : {true, false}) {
      // The "--" stands for a plain run, so both modes can pass through the same two-argument
      // call.
      for (const char* mode : {"--partial", "--"}) {
        SCOPED_TRACE(std::string(c.name) + ", " + mode + (present ? ", own file" : ", no file"));
        TempDir dir;
        dir.Write("x.3do", c.object);
        if (present) dir.Write("flavor.def", edited_flavor);
        const auto before = dir.Files();
        const auto run = RunIn(dir.path(), "unshape", {mode, "x.3do"});
        EXPECT_EQ(run.status, 1) << run.output;
        // The line about files left as they were is expected with --partial too, because here
        // nothing has been converted that could be kept.
        EXPECT_TRUE(run.output.ends_with(kRule + "\nERROR\n" + c.message +
                                         "\nflavor.def and vertex.def were left as they were\n" +
                                         kRule + "\nCouldn't finish conversion\n\n"))
            << run.output;
        EXPECT_EQ(dir.Files(), before);
        if (present) {
          EXPECT_EQ(dir.Read("flavor.def"), edited_flavor);
        }
      }
    }
  }
}

// "unshape -- --partial" converts a file of that name; the flag may stand
// anywhere before a "--".
TEST(UnshapeKeepsFiles, PartialIsAnOptionOnlyBeforeTheEndOfOptions) {
  TempDir dir;
  const auto car = ReadSample("car.3do");
  dir.Write("--partial", car);
  const auto run = RunIn(dir.path(), "unshape", {"--", "--partial"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(dir.Read("flavor.def"), testing_support::UnshapeBytes(car, "--partial").flavor);
  // The first --partial is the option, the one behind "--" is the file. The object converts to its
  // end, so the option changes nothing and both screens must be equal.
  const auto both = RunIn(dir.path(), "unshape", {"--partial", "--", "--partial"});
  EXPECT_EQ(both.status, 0) << both.output;
  EXPECT_EQ(both.output, run.output);
  // Without a "--" the word is taken as the option although a file of that name exists. No file
  // argument remains, which is a syntax error with status 2.
  const auto alone = RunIn(dir.path(), "unshape", {"--partial"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_TRUE(
      alone.output.ends_with("Syntax error:\n     unshape <3do file>\n"
                             "Try \"unshape --help\" for more.\n\n"))
      << alone.output;
}

// The warnings are listed in the order of their appearance, without the "Warning: " that the test
// puts in front.
struct WarningCase {
  const char* name;
  std::vector<std::uint8_t> object;
  std::vector<std::string> warnings;
};

std::vector<std::uint8_t> Extended(std::vector<std::uint8_t> bytes, std::size_t more) {
  bytes.resize(bytes.size() + more, 0);
  return bytes;
}

// Writes the value low byte first, the order in which the header's longs are stored.
std::vector<std::uint8_t> WithLong(std::vector<std::uint8_t> bytes, std::size_t at,
                                   std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    bytes.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v >> (8 * i));
  return bytes;
}

// The standard fixes the numbers mt19937 gives for a seed, so the bytes are the same on each
// platform. A distribution object would not promise that, which is why the low byte is taken
// directly.
std::vector<std::uint8_t> RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> bytes(n);
  for (auto& b : bytes)
    b = static_cast<std::uint8_t>(rng());
  return bytes;
}

std::string Number(std::int64_t v) {
  return std::to_string(v);
}

std::vector<WarningCase> WarningCases() {
  const auto car = ReadSample("car.3do");
  // The 20-byte header and two names of 8 bytes make 36, so a file cut to 100 bytes has 64 left
  // for its records.
  const std::int64_t area = static_cast<std::int64_t>(car.size()) - 36;  // two names
  // Two bytes are enough as long as the sample's last flavor lies below 65536.
  const std::int64_t root = static_cast<std::int64_t>(car[4]) | car[5] << 8;
  // Random bytes whose count longs happen to be small are read as N1
  // without a stop.
  auto random = RandomBytes(96, 7);
  // Zero counts mean no names, so the records start right behind the header and 96 - 20 = 76 bytes
  // are left for them.
  random = WithLong(WithLong(WithLong(random, 8, 0), 12, 0), 16, 0);
  // The header's long is signed. Taking the top byte as int8_t carries its sign over: 0xF0 becomes
  // -16 and contributes -268435456 instead of a large positive number.
  const std::int64_t random_area = random[0] | random[1] << 8 | random[2] << 16 |
                                   static_cast<std::int64_t>(static_cast<std::int8_t>(random[3]))
                                       << 24;
  const std::int64_t random_root = random[4] | random[5] << 8 | random[6] << 16 |
                                   static_cast<std::int64_t>(static_cast<std::int8_t>(random[7]))
                                       << 24;
  // With 16 bytes added, the last flavor still lies within the records, so just the size is
  // reported. Offset 8 is within them too, but holds a coordinate, which gives the other warning
  // alone. An empty file and one of 12 bytes get a single line, as there is no complete header to
  // compare.
  return {
      {"the sample as it is", car, {}},
      {"the first 100 bytes",
       Cut(car, 100),
       {"the header gives " + Number(area) + " bytes of records, the file holds 64 after it",
        "the header puts the last flavor at " + Number(root) +
            ", outside the 64 bytes of records"}},
      {"16 bytes added",
       Extended(car, 16),
       {"the header gives " + Number(area) + " bytes of records, the file holds " +
        Number(area + 16) + " after it"}},
      {"the last flavor on a vertex's x",
       WithLong(car, 4, 8),
       {"the header puts the last flavor at 8, which holds no flavor code"}},
      {"random bytes",
       random,
       {"the header gives " + Number(random_area) + " bytes of records, the file holds 76 after it",
        "the header puts the last flavor at " + Number(random_root) +
            ", outside the 76 bytes of records"}},
      {"empty", {}, {"the file is empty"}},
      {"shorter than a header",
       testing_support::Bytes().Ls({0, 0, 0}),
       {"the file holds 12 bytes, less than the 20 of an N1 header"}},
  };
}

TEST(UnshapeWarnings, AHeaderThatDoesNotFitItsFile) {
  for (const auto& c : WarningCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("x.3do", c.object);
    const auto run = RunIn(dir.path(), "unshape", {"x.3do"});
    EXPECT_EQ(run.status, 0) << run.output;
    // Stays empty for a case without warnings, so the rule must then follow the last DONE
    // directly.
    std::string lines;
    for (const auto& w : c.warnings)
      lines += "Warning: " + w + "\n";
    EXPECT_TRUE(
        run.output.ends_with("Reading vertices ... DONE\n" + lines + kRule +
                             "\nThe information was stored in VERTEX.DEF and FLAVOR.DEF\n\n"))
        << run.output;
    // The files are what the conversion makes, warnings or not.
    const auto expected = testing_support::UnshapeBytes(c.object, "x.3do");
    EXPECT_FALSE(expected.stop);
    // Checks the warnings at their source as well, so a failure shows whether the conversion or
    // the program's printing is at fault.
    EXPECT_EQ(expected.warnings, c.warnings);
    EXPECT_EQ(dir.Read("flavor.def"), expected.flavor);
    EXPECT_EQ(dir.Read("vertex.def"), expected.vertex);
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"flavor.def", "vertex.def", "x.3do"}));
  }
}

TEST(UnshapeWarnings, TheSamplesGiveNone) {
  for (const char* name : {"car.3do", "oval.3do", "span_n2.3do", "tower_gp.3do"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    dir.Write(name, ReadSample(name));
    const auto run = RunIn(dir.path(), "unshape", {name});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Warning"), std::string::npos) << run.output;
  }
}

// A needed-file name with a blank: written as it is, with a warning; the
// N2 and GP readers say the same of their names.
TEST(UnshapeWarnings, NamesThatReshapeWillNotReadBackAsOneWord) {
  auto car = ReadSample("car.3do");
  // The names begin behind the 20-byte header, and the dot of car.bmp is its fourth character, at
  // 23. The length stays the same, so nothing else in the file moves.
  car.at(20 + 3) = ' ';  // "car bmp"
  auto tower = ReadSample("tower_gp.3do");
  const std::string steel = "STEEL.BMP";
  const auto at = std::search(tower.begin(), tower.end(), steel.begin(), steel.end());
  // The position is written through right below, which would be undefined at the end of the
  // vector.
  ASSERT_NE(at, tower.end());
  *(at + 5) = '\t';
  // The warning gives the start of the name, not the place of the tab 5 bytes further on.
  const std::int64_t tab_name = at - tower.begin();
  struct Case {
    std::vector<std::uint8_t> object;
    std::string line, warning;
  };
  const Case cases[] = {
      {car, "FIL  car bmp\r\n",
       "the file name at 20 holds a blank; reshape will read it as more than one word"},
      {tower, "FIL STEEL\tBMP\r\n",
       "the file name at " + Number(tab_name) +
           " holds a tab; reshape will read it as more than one word"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TempDir dir;
    dir.Write("x.3do", c.object);
    const auto run = RunIn(dir.path(), "unshape", {"x.3do"});
    EXPECT_EQ(run.status, 0) << run.output;
    // With DONE in front and the rule behind, the text matches only if this is the sole warning.
    EXPECT_NE(run.output.find("DONE\nWarning: " + c.warning + "\n" + kRule + "\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(dir.Read("flavor.def").find(c.line), std::string::npos);
  }
}

}  // namespace
