// The standard options of every program: --help and --version answered
// before the banner, "--" ending the options, unknown options refused, and
// the help texts of all programs.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console/own_options.hpp"
#include "console/program.hpp"
#include "linescale/program_info.hpp"
#include "reshape/program_info.hpp"
#include "shapediff/program_info.hpp"
#include "shapeobj/program_info.hpp"
#include "shapeview/program_info.hpp"
#include "slotfill/program_info.hpp"
#include "stop/fatal.hpp"
#include "support/run.hpp"
#include "support/unshape_run.hpp"
#include "trackfit/program_info.hpp"
#include "unshape/program_info.hpp"

namespace {

using testing_support::RunIn;
using testing_support::TempDir;
using toolkit::ProgramInfo;

// Reads the sample in binary mode, so that no line-end translation can change its bytes. A file
// that can't be opened gives an empty vector and no failure here; it would show only in the checks
// of the calling test.
std::vector<std::uint8_t> CarSample() {
  std::ifstream in(std::string(SHAPEKIT_SOURCE_DIR) + "/samples/car.3do", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string s = bytes.str();
  return {s.begin(), s.end()};
}

// The whole output of the refusal, compared for equality, so a banner before it or a line after it
// fails the test. The second usage line is indented by seven blanks, the width of "Usage: ".
const std::string kUnknownBogus =
    "unshape: unknown option --bogus\n"
    "Usage: unshape [--partial] [-d <folder>] <3do file>\n"
    "       unshape --stdout <3do file>\n"
    "Try \"unshape --help\" for more.\n";

// Each command line has one exact output and exit status. Help wins wherever it stands, even after
// a mistake: "--bogus --help" gives the help and 0, while "--bogus" alone gives the refusal and 2.
TEST(ProgramOptions, AnsweredBeforeTheProgramRuns) {
  struct Case {
    std::vector<std::string> args;
    std::string output;
    int status;
  };
  // Taken from HelpText and not spelled out, because this test is about when the help is answered;
  // its wording is held by TextsOfAllPrograms.
  const std::string help = toolkit::HelpText(unshape::kProgramInfo);
  const std::vector<Case> cases = {
      {{"--help"}, help, 0},
      {{"-h"}, help, 0},
      {{"--help", "car.3do"}, help, 0},
      {{"car.3do", "--help"}, help, 0},
      {{"--bogus", "--help"}, help, 0},
      {{"--version"}, "unshape (shapekit) " SHAPEKIT_VERSION "\nUnshape v6.0\n", 0},
      {{"--bogus"}, kUnknownBogus, 2},
      {{"--bogus", "car.3do"}, kUnknownBogus, 2},
  };
  // A new directory for each case, so that a file written by one run can't be mistaken for the
  // output of another. The sample is there under the name the cases use, so a program that did
  // start its work would find its input.
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("car.3do", CarSample());
    const auto run = RunIn(dir.path(), "unshape", c.args);
    const std::string label = testing::PrintToString(c.args);
    EXPECT_EQ(run.status, c.status) << label;
    EXPECT_EQ(run.output, c.output) << label;
    // Nothing was read or written: no banner, no definition files.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"car.3do"}) << label;
  }
}

// One grammar for every program: an unknown option, short or long, and a
// value option without its value are refused before anything is read or
// written, in the same words everywhere.
TEST(ProgramOptions, MistakesOfEveryProgram) {
  // Builds the three-part refusal that all the programs share. For slotfill with -x it gives
  // "slotfill: unknown option -x", then "Usage: slotfill", then the line that points to "slotfill
  // --help".
  const auto refusal = [](const std::string& program, const std::string& mistake,
                          const std::string& usage) {
    return program + ": " + mistake + "\nUsage: " + usage + "\nTry \"" + program +
           " --help\" for more.\n";
  };
  // The usage texts are written out here and not taken from the ProgramInfo objects, so a change
  // there has to be repeated here. Where there are two forms, the second line carries its own
  // indent, since refusal puts "Usage: " only before the first.
  const std::string unshape =
      "unshape [--partial] [-d <folder>] <3do file>\n       unshape --stdout <3do file>";
  const std::string reshape =
      "reshape [-d <folder>] <3do file>\n       reshape --check [-d <folder>] <3do file>";
  const std::string trackfit = "trackfit <track name> <shrink factor> <elevation factor>";
  const std::string shapeview = "shapeview [-o <svg file>] <3do file> [<3do file>]";
  const std::string shapeobj =
      "shapeobj [-o <obj file>] <3do file>\n       shapeobj --apply [-d <folder>] <obj file>";
  const std::string shapediff =
      "shapediff [-q | --stat] [-U <n>] [--color=<when>] <old 3do> <new 3do>";
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string output;
  };
  // The rows also fix what counts as a missing value: the end of the line, a following "--", an
  // empty word, and nothing after "=". Several mistakes stand after valid arguments, as in "car 1
  // --fast", so the options must be read to the end of the line before the work begins.
  const std::vector<Case> cases = {
      {"unshape", {"-x"}, refusal("unshape", "unknown option -x", unshape)},
      {"unshape", {"car.3do", "--bogus"}, refusal("unshape", "unknown option --bogus", unshape)},
      {"unshape", {"-d"}, refusal("unshape", "option -d needs a value", unshape)},
      {"unshape", {"-d", "--", "car.3do"}, refusal("unshape", "option -d needs a value", unshape)},
      {"reshape", {"-x"}, refusal("reshape", "unknown option -x", reshape)},
      {"reshape", {"--check", "-c", "car.3do"}, refusal("reshape", "unknown option -c", reshape)},
      {"trackfit", {"-x", "1", "1"}, refusal("trackfit", "unknown option -x", trackfit)},
      {"trackfit", {"car", "1", "--fast"}, refusal("trackfit", "unknown option --fast", trackfit)},
      {"slotfill", {"-x"}, refusal("slotfill", "unknown option -x", "slotfill")},
      {"linescale",
       {"--bogus", "a", "b", "2"},
       refusal("linescale", "unknown option --bogus", "linescale <in> <out> <factor>")},
      {"shapeview", {"--bogus"}, refusal("shapeview", "unknown option --bogus", shapeview)},
      {"shapeview", {"car.3do", "-o"}, refusal("shapeview", "option -o needs a value", shapeview)},
      {"shapeview",
       {"-o", "", "car.3do"},
       refusal("shapeview", "option -o needs a value", shapeview)},
      {"shapeobj", {"-x"}, refusal("shapeobj", "unknown option -x", shapeobj)},
      {"shapeobj", {"--apply", "-o"}, refusal("shapeobj", "option -o needs a value", shapeobj)},
      {"shapediff",
       {"-x", "car.3do", "car.3do"},
       refusal("shapediff", "unknown option -x", shapediff)},
      {"shapediff",
       {"--stat=1", "car.3do", "car.3do"},
       refusal("shapediff", "option --stat takes no value", shapediff)},
      {"shapediff",
       {"--unified=", "car.3do", "car.3do"},
       refusal("shapediff", "option --unified needs a value", shapediff)},
      {"shapediff",
       {"car.3do", "car.3do", "-U"},
       refusal("shapediff", "option -U needs a value", shapediff)},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("car.3do", CarSample());
    const auto run = RunIn(dir.path(), c.program, c.args);
    const std::string label = c.program + " " + testing::PrintToString(c.args);
    EXPECT_EQ(run.status, 2) << label;
    EXPECT_EQ(run.output, c.output) << label;
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"car.3do"}) << label;
  }
}

// The same word that asks for help elsewhere is here an input file, because "--" stands before it.
// The run has to do the whole job on it, which is why the definition files are compared as well as
// the screen.
TEST(ProgramOptions, EndOfOptionsLetsAFileBeNamedLikeAnOption) {
  TempDir dir;
  const auto bytes = CarSample();
  dir.Write("--help", bytes);
  auto run = RunIn(dir.path(), "unshape", {"--", "--help"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Processing       --help [N1 3DO File]\n"), std::string::npos)
      << run.output;
  // The expected texts come from the test helper, called with the same bytes and the same file
  // name as the program was given.
  const auto expected = testing_support::UnshapeBytes(bytes, "--help");
  EXPECT_EQ(dir.Read("flavor.def"), expected.flavor);
  EXPECT_EQ(dir.Read("vertex.def"), expected.vertex);

  // Only the first "--" ends the options; a second one is a file name.
  run = RunIn(dir.path(), "unshape", {"--", "--"});
  // Status 1 and not 2: the command line was accepted, and the stop came from opening a file that
  // isn't in the directory. The message names "--", which shows that the second one got through as
  // an argument.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("ERROR: Can't open file:           --\n"), std::string::npos)
      << run.output;
}

// Zero and two names are both refused, with and without a leading "--", which is not counted as an
// argument. Only the end of the output is compared, so text before the syntax message doesn't
// matter to this test.
TEST(ProgramOptions, WrongArgumentCountsKeepTheSyntaxMessage) {
  TempDir dir;
  // The first element names its type because the element type of the braced list is deduced from
  // it; the bare braces after it give nothing to deduce from.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--"}, {"a.3do", "b.3do"}, {"--", "a.3do", "b.3do"}}) {
    const auto run = RunIn(dir.path(), "unshape", args);
    EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
    EXPECT_TRUE(run.output.ends_with(
        "Syntax error:\n     unshape <3do file>\nTry \"unshape --help\" for more.\n\n"))
        << run.output;
  }
  // One directory serves all four runs, since none may write to it; a file left by any of them
  // would show here.
  EXPECT_TRUE(dir.Files().empty());
}

// A program that reads its own options gets every word, "--" included,
// once the command line has been read with the options it declares.
TEST(ProgramOptions, ProgramsWithOptionsOfTheirOwnGetEveryWord) {
  // A made-up program, so that the test doesn't depend on the options of a real one. It declares
  // kOutputOption, which covers -o but not --output: that is why the row with "--output" expects a
  // refusal.
  const ProgramInfo own{.name = "viewer",
                        .purpose = "Shows things.",
                        .usage = "viewer [-o FILE] <file>",
                        .description = "Shows a file.",
                        .options = "  -o FILE      write to FILE",
                        .exit_status = "  0            shown",
                        .files = "",
                        .examples = "",
                        .own_options = true,
                        .value_options = toolkit::kOutputOption};
  struct Case {
    std::vector<std::string> args;
    bool runs;   // the body runs and gets the words unchanged
    int status;  // when it does not
  };
  // "--" protects the "--help" after it, so the body runs and gets both words. In "-o x --help"
  // the help is outside any value and is answered with 0, without the body.
  const std::vector<Case> cases = {
      {{"-o", "x.svg", "a.3do"}, true, 0}, {{"--", "--help"}, true, 0},
      {{"--output", "a"}, false, 2},       {{"-o", "x", "--help"}, false, 0},
      {{"--version"}, false, 0},
  };
  for (const auto& c : cases) {
    toolkit::Screen screen(toolkit::Screen::Mode::Log);
    std::vector<std::string> seen;
    bool ran = false;
    // The body returns 7, a value that none of the other outcomes here uses, so a 7 from RunMain
    // can only have come from the body. The words are copied out to be compared after the call.
    const int status = toolkit::RunMain(own, screen, c.args, [&](const auto& args) {
      ran = true;
      seen = args;
      return 7;
    });
    const std::string label = testing::PrintToString(c.args);
    EXPECT_EQ(ran, c.runs) << label;
    EXPECT_EQ(status, c.runs ? 7 : c.status) << label;
    if (c.runs) {
      EXPECT_EQ(seen, c.args) << label;
    }
  }
}

// The shared reading of the viewer's and the OBJ writer's own options.
TEST(ProgramOptions, OwnOptionsOfTheViewerAndTheObjWriter) {
  static constexpr std::string_view kFlags[] = {"--apply"};
  // The result of a reading is put into one string, so that a row can hold either a success or a
  // mistake. "--apply x.obj" becomes "x.obj|--apply||run": one name, one flag, no output, and the
  // program is to run.
  struct Case {
    std::vector<std::string> args;
    const char* read;  // names|flags|output|ask, or the mistake
  };
  // A lone "-" is an argument, and so is a minus with a number, as "-1" or "-.5"; "-." has no
  // digit and is refused. A repeated flag is listed once. A mistake in a known flag names the flag
  // without its value, as "--apply", but an unknown option is quoted as the whole word,
  // "--output=x".
  const std::vector<Case> cases = {
      {{"a.3do", "-", "b"}, "a.3do,-,b|||run"},
      {{"--apply", "x.obj"}, "x.obj|--apply||run"},
      {{"-o", "-x.svg", "a"}, "a||-x.svg|run"},  // -o takes the next word, whatever it is
      {{"--", "--apply", "-o", "-"}, "--apply,-o,-|||run"},
      {{"a", "--apply", "--help", "-z"}, "a|--apply||help"},  // help ends the reading
      {{"-h"}, "|||help"},
      {{"--version", "--bad"}, "|||version"},
      {{"--apply", "--apply", "a"}, "a|--apply||run"},
      {{"-o", "x", "-o", "y", "a"}, "a||y|run"},  // the last value counts
      {{"-x", "a", "--help"}, "a|||help"},        // a help further on still wins
      {{"a", "-1", "-.5"}, "a,-1,-.5|||run"},     // negative numbers are arguments
      {{"-o", "", "a"}, "option -o needs a value"},
      {{"a", "-o"}, "option -o needs a value"},
      {{"-o", "--", "a"}, "option -o needs a value"},
      {{"-x", "--bad", "a"}, "unknown option -x"},  // the first mistake is named
      {{"--output", "a"}, "unknown option --output"},
      {{"-", "-.", "-e5"}, "unknown option -."},
      {{"-ox.svg", "a"}, "a||x.svg|run"},  // a short option's value joined to it
      {{"-o-", "a"}, "a||-|run"},
      {{"--apply=yes", "a"}, "option --apply takes no value"},
      {{"--output=x", "a"}, "unknown option --output=x"},
  };
  // Generic, so that it takes both the names and the flags whatever their containers are; it needs
  // only words that a string can append.
  const auto join = [](const auto& words) {
    std::string text;
    for (const auto& w : words) {
      if (!text.empty()) text.push_back(',');
      text.append(w);
    }
    return text;
  };
  for (const auto& c : cases) {
    std::string read;
    // ReadOwnOptions reports a mistake by throwing and returns for everything else, help and
    // version included. Both ways end in `read`, which is compared once after the block.
    try {
      const auto o = toolkit::ReadOwnOptions(
          c.args, {.flags = kFlags, .value_options = toolkit::kOutputOption}, "usage");
      const char* ask = o.ask == toolkit::OwnOptions::Ask::Run    ? "run"
                        : o.ask == toolkit::OwnOptions::Ask::Help ? "help"
                                                                  : "version";
      read = join(o.names);
      // An absent output is written as an empty field. That can't be confused with an empty value,
      // because an empty value for -o is refused as missing.
      read.append("|").append(join(o.flags)).append("|").append(o.output.value_or(""));
      read.append("|").append(ask);
    } catch (const toolkit::FatalStop& stop) {
      EXPECT_EQ(stop.kind(), toolkit::FatalStop::Kind::CommandLine);
      EXPECT_TRUE(stop.message().ends_with("\nusage")) << stop.message();
      // Cuts off the six characters of the line break and "usage", the text passed in above.
      // "unknown option -x" is 17 characters, so its message of 23 is cut back to 17.
      read = stop.message().substr(0, stop.message().size() - 6);
    }
    EXPECT_EQ(read, c.read) << testing::PrintToString(c.args);
  }
}

// A value option's value in the same word, in the manner of git and diff:
// after "=" for a long option, right after the letter for a short one.
TEST(ProgramOptions, ValuesInTheSameWord) {
  static constexpr std::string_view kFlags[] = {"-q", "--stat"};
  // -U and --unified are separate entries, and a value is kept under the spelling that was used:
  // "-U0" is read back as -U, "--unified=3" as --unified.
  static constexpr std::string_view kValueOptions[] = {"-U", "--unified", "--color"};
  struct Case {
    std::vector<std::string> args;
    const char* read;  // names|flags|values, or the mistake
  };
  // Values needn't come out in the order they were given: --unified is listed before --color in
  // the second row, as in kValueOptions, though it was given after it. In "--color==x" the value
  // is "=x", and the "=" that the test puts between option and value makes it "--color==x" again.
  const std::vector<Case> cases = {
      {{"--unified=3", "a", "b"}, "a,b||--unified=3"},
      {{"--color=always", "--unified", "0", "a"}, "a||--unified=0,--color=always"},
      {{"-U0", "a"}, "a||-U=0"},
      {{"--color==x", "a"}, "a||--color==x"},  // the value is all after the first "="
      {{"-q", "--stat", "--", "--unified=3"}, "--unified=3|-q,--stat|"},
      {{"--unified=", "a"}, "option --unified needs a value"},
      {{"--stat=1", "a"}, "option --stat takes no value"},
      {{"-q1", "a"}, "unknown option -q1"},  // flags are not joined to anything
      {{"--colour=always"}, "unknown option --colour=always"},
      {{"--unified=3", "--help"}, "||--unified=3"},  // help still answered
  };
  for (const auto& c : cases) {
    // Unlike ReadOwnOptions, this call hands a mistake back in a field, without a usage text. When
    // it is not empty it is the whole result, and the other fields are not looked at.
    const auto line =
        toolkit::ReadCommandLine(c.args, {.flags = kFlags, .value_options = kValueOptions});
    std::string read = line.mistake;
    if (read.empty()) {
      for (const auto& name : line.names)
        read.append(read.empty() ? "" : ",").append(name);
      read.append("|");
      // The comma depends on the index here and not on whether `read` is empty, as it did for the
      // names: by now it holds at least the "|".
      for (std::size_t i = 0; i < line.given.flags.size(); ++i)
        read.append(i == 0 ? "" : ",").append(line.given.flags[i]);
      read.append("|");
      for (std::size_t i = 0; i < line.given.values.size(); ++i) {
        const auto& [option, value] = line.given.values[i];
        read.append(i == 0 ? "" : ",").append(option).append("=").append(value);
      }
    }
    EXPECT_EQ(read, c.read) << testing::PrintToString(c.args);
  }
}

// A stop thrown inside the body must come out of RunMain as its exit status, with its message on
// the screen. The body gets only "x", since this program, unlike the viewer above, has the "--"
// taken out for it.
TEST(ProgramOptions, StopsInTheBodyKeepTheirExitStatus) {
  toolkit::Screen screen(toolkit::Screen::Mode::Log);
  const int status =
      toolkit::RunMain(unshape::kProgramInfo, screen, {"--", "x"}, [](const auto& args) {
        EXPECT_EQ(args, std::vector<std::string>{"x"});
        // An earlier call in this process may have left a value in errno, and a reason line made
        // from it would break the exact comparison below.
        errno = 0;  // no failed call, no reason line
        toolkit::StopCantOpen("x");
        return 0;
      });
  EXPECT_EQ(status, 1);
  // The whole screen is compared, so it also shows that nothing but the message and its blank line
  // was written.
  EXPECT_EQ(screen.Captured(), "ERROR: Can't open file:            x\n\n");
}

// The help texts of all programs, each beside the command line it must
// show. The full texts are in tests/help/<program>.txt so that a change of
// wording is read and committed on purpose; SHAPEKIT_WRITE_HELP=1 writes
// them anew.
TEST(ProgramHelp, TextsOfAllPrograms) {
  // Points to the program's own ProgramInfo, while the command line is written out by hand.
  // Rewriting the stored help texts therefore can't hide a changed usage line.
  struct Case {
    const ProgramInfo* info;
    std::string command_line;
  };
  const std::vector<Case> cases = {
      {&unshape::kProgramInfo,
       "unshape [--partial] [-d <folder>] <3do file>\n       unshape --stdout <3do file>"},
      {&shapediff::kProgramInfo,
       "shapediff [-q | --stat] [-U <n>] [--color=<when>] <old 3do> <new 3do>"},
      {&reshape::kProgramInfo,
       "reshape [-d <folder>] <3do file>\n       reshape --check [-d <folder>] <3do file>"},
      {&trackfit::kProgramInfo, "trackfit <track name> <shrink factor> <elevation factor>"},
      {&slotfill::kProgramInfo, "slotfill"},
      {&linescale::kProgramInfo, "linescale <in> <out> <factor>"},
      {&shapeview::kProgramInfo, "shapeview [-o <svg file>] <3do file> [<3do file>]"},
      {&shapeobj::kProgramInfo,
       "shapeobj [-o <obj file>] <3do file>\n       shapeobj --apply [-d <folder>] <obj file>"},
  };
  for (const auto& c : cases) {
    const std::string name(c.info->name);
    const std::string help = toolkit::HelpText(*c.info);
    const std::string path = std::string(SHAPEKIT_SOURCE_DIR) + "/tests/help/" + name + ".txt";
    // Any value of the variable counts, even an empty one. The temporary stream is closed at the
    // end of this statement, so the text is completely written before the same file is opened for
    // reading below.
    if (std::getenv("SHAPEKIT_WRITE_HELP") != nullptr)
      std::ofstream(path, std::ios::binary) << help;
    // A missing text file reads as empty, so a new program fails the comparison until its file has
    // been written.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(help, golden.str()) << path;

    // The line for --help and --version must follow the command line directly, with the same
    // seven-blank indent as a second usage form.
    EXPECT_TRUE(
        help.starts_with("Usage: " + c.command_line + "\n       " + name + " --help | --version\n"))
        << help;
    // The package's version, then the banner's title when there is a banner.
    const std::string title = c.info->title.empty() ? "" : std::string(c.info->title) + "\n";
    // For unshape this is the package line followed by "Unshape v6.0"; a program with an empty
    // title has the package line alone.
    EXPECT_EQ(toolkit::VersionText(*c.info), name + " (shapekit) " SHAPEKIT_VERSION "\n" + title);
    // Plain ASCII lines that fit an 80-column screen without wrapping.
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) {
      EXPECT_LE(line.size(), 79u) << name << ": " << line;
      // Tabs and carriage returns are below 0x20 and fail as well. Bytes outside ASCII fail
      // whether char is signed, where they are negative, or unsigned, where they are above 0x7F.
      for (const char ch : line)
        EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << name << ": " << line;
    }
  }
}

}  // namespace
