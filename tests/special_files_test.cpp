// The built programs facing names that are not plain files: links, FIFOs,
// devices, folders, pipes and standard input as inputs, outputs that are one
// of the inputs, and the mode of a file that is replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "support/fault_run.hpp"
#include "support/run.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::FaultOptions;
using testing_support::FaultRunResult;
using testing_support::RunIn;
using testing_support::TempDir;

// Ends in a slash, so a sample's name is appended to it as plain text.
const std::string kSamples = std::string(SHAPEKIT_SOURCE_DIR) + "/samples/";
// Every case that plants a link compares the file outside with this text afterwards, so a single
// byte written through the link shows.
const std::string kPrecious = "precious, outside the folder\n";

// Reads byte for byte and follows links. A file that can't be opened gives an empty string, which
// then fails the comparison with the expected text rather than stopping the test.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A run that may not hang: it is killed after 20 s, and a killed run fails.
FaultRunResult RunBounded(const fs::path& dir, const std::string& program,
                          const std::vector<std::string>& args) {
  FaultOptions options;
  options.kill_after = std::chrono::seconds(20);
  auto run = testing_support::RunWithFaults(dir, program, args, options);
  EXPECT_FALSE(run.killed) << program << " hung";
  // Programs that are not native may end their lines with "\r\n"; dropping the carriage returns
  // lets one expected text serve both. The check that does expect "\r\n" is in a SpecialFiles
  // test, which is skipped for such programs.
  if (testing_support::ForeignPrograms()) std::erase(run.output, '\r');
  return run;
}

// The command that starts a program, quoted for sh.
std::string Command(const std::string& program) {
  // Each word gets its own single quotes, so a path with blanks stays one word: the words a and b
  // c become 'a' 'b c'. A word must not hold a single quote itself, as that would end the quoting.
  std::string text;
  for (const auto& word : testing_support::ProgramCommand(program)) {
    text += (text.empty() ? "'" : " '") + word + "'";
  }
  return text;
}

// A shell script in which the programs under test are shell functions of
// their own names, bounded in time.
FaultRunResult Script(const fs::path& dir, const std::string& script) {
  // Each function hands on its arguments with "$@", so they arrive unsplit, and pipes and
  // redirections in the script apply to it as to a real program. slotfill is not among them and
  // can't be called by name from a script. The time limit covers the whole script, not each
  // program in it.
  std::string preamble;
  for (const char* program : {"unshape", "reshape", "trackfit", "shapeview"}) {
    preamble += std::string(program) + "() { " + Command(program) + " \"$@\"; }; ";
  }
  return RunBounded(dir, "/bin/sh", {"-c", preamble + script});
}

// A work folder beside a folder "outside" that holds the file links point to.
struct Folders {
  // Must stay the first member: the initialisers of the two paths below use it, and members are
  // initialised in the order of their declaration.
  TempDir root;
  fs::path work = root / "work";
  fs::path outside = root / "outside";
  Folders() {
    fs::create_directory(work);
    fs::create_directory(outside);
    std::ofstream(outside / "precious.txt", std::ios::binary) << kPrecious;
  }
};

// What stands at a fixed name in each case.
enum class Planted { Link, DanglingLink, Fifo };
const Planted kPlanted[] = {Planted::Link, Planted::DanglingLink, Planted::Fifo};

std::string Describe(Planted p) {
  return p == Planted::Link ? "link" : p == Planted::DanglingLink ? "dangling link" : "FIFO";
}

// The old name is removed first, since neither a link nor a FIFO can be made over an existing
// name; the removal takes away a link itself, not its target. The relative targets are resolved
// from the work folder, where the link stands. A failed ASSERT here leaves only this helper, and
// the calling test goes on.
void Plant(const Folders& f, const std::string& name, Planted p) {
  const fs::path at = f.work / name;
  fs::remove(at);
  if (p == Planted::Link) fs::create_symlink("../outside/precious.txt", at);
  if (p == Planted::DanglingLink) fs::create_symlink("../outside/nothing.txt", at);
  if (p == Planted::Fifo) {
    ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
  }
}

// The planted name is still what it was and nothing outside was touched.
void ExpectUntouched(const Folders& f, const std::string& name, Planted p) {
  // symlink_status looks at the name itself. Plain status would follow the link and report a
  // regular file for one kind and nothing at all for the dangling one.
  const auto status = fs::symlink_status(f.work / name);
  EXPECT_EQ(status.type(), p == Planted::Fifo ? fs::file_type::fifo : fs::file_type::symlink)
      << name;
  EXPECT_EQ(Slurp(f.outside / "precious.txt"), kPrecious);
  // Opening a dangling link for writing can create its target, so this file appearing would mean
  // that a program had followed the link.
  EXPECT_FALSE(fs::exists(f.outside / "nothing.txt"));
}

// A dangling link gets the same message as one with a target. The text ends in a newline, so a
// search for it also checks that nothing follows on that line.
std::string Message(const std::string& name, Planted p) {
  return p == Planted::Fifo ? name + " is not a regular file\n"
                            : name + " is a link: it is not followed\n";
}

void CopySample(const std::string& name, const fs::path& to) {
  fs::copy_file(kSamples + name, to, fs::copy_options::overwrite_existing);
}

void CopyOval(const fs::path& dir) {
  for (const char* name : {"oval.3do", "oval.trk", "oval.txt"})
    CopySample(name, dir / name);
}

// A skip in SetUp keeps the test body from running. Tests here that must also hold for programs
// that are not native use plain TEST instead of this fixture.
class SpecialFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing_support::ForeignPrograms()) {
      GTEST_SKIP() << "links, FIFOs and devices of a POSIX system, on the native build";
    }
  }
};

// The definition files of car.3do, as unshape writes them from the file.
void CarDefinitions(const fs::path& dir) {
  // Leaves car.3do with flavor.def and vertex.def beside it, the starting point for reshape. The
  // ASSERT ends only this helper, not the test that called it.
  CopySample("car.3do", dir / "car.3do");
  ASSERT_EQ(RunIn(dir, "unshape", {"car.3do"}).status, 0);
}

// Three programs meet the same planted name one after the other in one folder. Each has to leave
// it as it was, both for its own check and because the next program's case depends on it.
TEST_F(SpecialFiles, OffsetsTmpThatIsNotARegularFileIsRefused) {
  for (const Planted p : kPlanted) {
    SCOPED_TRACE(Describe(p));
    Folders f;
    CarDefinitions(f.work);
    Plant(f, "offsets.tmp", p);
    auto run = RunBounded(f.work, "slotfill", {});
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.output, "Runtime error 005 at 0000:0011.\r\n");
    ExpectUntouched(f, "offsets.tmp", p);

    run = RunBounded(f.work, "reshape", {"new.3do"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Couldn't create offsets.tmp\n"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(f.work / "new.3do"));
    ExpectUntouched(f, "offsets.tmp", p);

    CopyOval(f.work);
    // Taken after the planting and the copying, so that the comparison covers the planted name and
    // the three track files together.
    const auto before = testing_support::ImageOf(f.work);
    run = RunBounded(f.work, "trackfit", {"oval", "1.5", "1.2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Couldn't create offsets.tmp\n"), std::string::npos) << run.output;
    EXPECT_EQ(testing_support::ImageOf(f.work), before);
    ExpectUntouched(f, "offsets.tmp", p);
  }
}

TEST_F(SpecialFiles, DefinitionFilesThatAreNotRegularFilesAreRefused) {
  // A std::string, not a const char*, so that the + in the trace text and the messages joins
  // strings.
  for (const std::string name : {"flavor.def", "vertex.def"}) {
    for (const Planted p : kPlanted) {
      SCOPED_TRACE(name + " as " + Describe(p));
      Folders f;
      CarDefinitions(f.work);
      Plant(f, name, p);
      const auto before = testing_support::ImageOf(f.work);

      // unshape writes neither file; reshape reads neither.
      auto run = RunBounded(f.work, "unshape", {"car.3do"});
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.output.find("ERROR\n" + Message(name, p)), std::string::npos) << run.output;
      EXPECT_EQ(testing_support::ImageOf(f.work), before);
      ExpectUntouched(f, name, p);

      // The output named here is the existing car.3do, so the unchanged image also shows that a
      // refused reshape has not replaced its target.
      run = RunBounded(f.work, "reshape", {"car.3do"});
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.output.find("ERROR\n" + Message(name, p)), std::string::npos) << run.output;
      EXPECT_EQ(testing_support::ImageOf(f.work), before);
      ExpectUntouched(f, name, p);
    }
  }
}

// An oval.new beside the track is the user's, whatever it is: linescale
// writes to a name of the run's own, and oval.new is neither written,
// followed nor removed.
TEST_F(SpecialFiles, TrackNewOfTheUsersIsLeftAsItIs) {
  for (const std::optional<Planted> p :
       {std::optional<Planted>{}, std::optional{Planted::Link},
        std::optional{Planted::DanglingLink}, std::optional{Planted::Fifo}}) {
    SCOPED_TRACE(p ? Describe(*p) : "plain file");
    Folders f;
    CopyOval(f.work);
    if (p) {
      Plant(f, "oval.new", *p);
    } else {
      std::ofstream(f.work / "oval.new") << "mine\n";
    }
    const auto run = RunBounded(f.work, "trackfit", {"oval", "1.5", "1.2"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("The track was modified"), std::string::npos) << run.output;
    if (p) {
      ExpectUntouched(f, "oval.new", *p);
    } else {
      EXPECT_EQ(Slurp(f.work / "oval.new"), "mine\n");
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(f.work))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"oval.3do", "oval.new", "oval.trk", "oval.txt"}));
  }
}

// A track file that is a FIFO is refused, not waited on: it could not be
// replaced by the rescaled file anyway.
TEST_F(SpecialFiles, TrackFileThatIsAFifoIsRefused) {
  for (const std::string name : {"oval.3do", "oval.trk", "oval.txt"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    CopyOval(dir.path());
    fs::remove(dir.path() / name);
    // Nothing ever writes to this FIFO, so a program that opened it for reading in the ordinary
    // way would block until the time limit killed it.
    ASSERT_EQ(mkfifo((dir.path() / name).c_str(), 0644), 0);
    const auto before = testing_support::ImageOf(dir.path());
    const auto run = RunBounded(dir.path(), "trackfit", {"oval", "1.5", "1.2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("ERROR\n" + name + " is not a regular file\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(testing_support::ImageOf(dir.path()), before);
  }
}

// A pipe, /dev/stdin, process substitution and a FIFO give what the file gives.
TEST_F(SpecialFiles, StreamInputsGiveTheDefinitionFilesOfTheFile) {
  TempDir dir;
  CarDefinitions(dir.path());
  // The reference comes from the run on the plain file; each stream below has to reproduce it byte
  // for byte.
  const std::string flavor = dir.Read("flavor.def");
  const std::string vertex = dir.Read("vertex.def");
  ASSERT_EQ(mkfifo((dir / "car.fifo").c_str(), 0644), 0);
  // In the third script the cat in the background blocks until unshape opens the FIFO, so the
  // order in which they start doesn't matter. In the last one the pipe is moved to descriptor 3
  // and standard input becomes /dev/null, so the data can only come through /dev/fd/3.
  for (const std::string script : {
           "cat car.3do | unshape /dev/stdin",
           "unshape /dev/stdin < car.3do",
           "cat car.3do > car.fifo & unshape car.fifo",
           // What process substitution gives: a pipe as /dev/fd/N.
           "cat car.3do | { exec 3<&0 </dev/null; unshape /dev/fd/3; }",
       }) {
    SCOPED_TRACE(script);
    // Removed before each script, so that files left by the run before can't pass for this one's
    // output.
    fs::remove(dir / "flavor.def");
    fs::remove(dir / "vertex.def");
    const auto run = Script(dir.path(), script);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(dir.Read("flavor.def"), flavor);
    EXPECT_EQ(dir.Read("vertex.def"), vertex);
  }
}

// "-" is standard input, a pipe or a file, in every build.
TEST(StandardInput, DashGivesTheDefinitionFilesAndPictureOfTheFile) {
  TempDir dir;
  CarDefinitions(dir.path());
  const std::string flavor = dir.Read("flavor.def");
  const std::string vertex = dir.Read("vertex.def");
  const std::string file_screen = RunIn(dir.path(), "unshape", {"car.3do"}).output;
  ASSERT_EQ(RunIn(dir.path(), "shapeview", {"-o", "file.svg", "car.3do"}).status, 0);
  // The feed is put in front of the command: the first makes standard input a pipe, the second a
  // regular file, as the shell allows a redirection before the command's name.
  for (const std::string feed : {"cat car.3do | ", "< car.3do "}) {
    SCOPED_TRACE(feed);
    fs::remove(dir / "flavor.def");
    fs::remove(dir / "vertex.def");
    auto run = Script(dir.path(), feed + "unshape -");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(dir.Read("flavor.def"), flavor);
    EXPECT_EQ(dir.Read("vertex.def"), vertex);
    // The screen names the input as it was typed.
    std::string expected = file_screen;
    // The name on the screen keeps its width: the seven characters of car.3do become six blanks
    // and the dash. Only the first occurrence is replaced, and there must be one, since replace
    // throws when find gives npos.
    expected.replace(expected.find("car.3do"), 7, "      -");
    EXPECT_EQ(run.output, expected);

    run = Script(dir.path(), feed + "shapeview -o piped.svg -");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("-: N1 object\n"), std::string::npos) << run.output;
    // The picture names the object as typed too.
    const std::string file_picture = dir.Read("file.svg");
    std::string picture;
    std::size_t from = 0;
    // Copies the text between the names and puts a dash for each name, without padding. In "a
    // car.3do b" the name is found at 2, so "a -" is built and from becomes 9; the tail " b" is
    // added after the loop.
    for (auto at = file_picture.find("car.3do"); at != std::string::npos;
         at = file_picture.find("car.3do", from)) {
      picture.append(file_picture, from, at - from).append("-");
      from = at + 7;
    }
    picture.append(file_picture, from);
    EXPECT_EQ(dir.Read("piped.svg"), picture);
  }
}

TEST(StandardInput, ShapeviewNeedsAPictureNameAndOneDash) {
  TempDir dir;
  CopySample("car.3do", dir / "car.3do");
  // A named file beside the dash doesn't lend the picture its name, as the second case shows. The
  // third gives a name, so that only the repeated dash is left to refuse.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-"}, "A picture of standard input (-) needs a name: -o <svg file>\n"},
      {{"car.3do", "-"}, "A picture of standard input (-) needs a name: -o <svg file>\n"},
      {{"-o", "x.svg", "-", "-"}, "Standard input (-) can be read only once\n"},
  };
  for (const auto& c : cases) {
    const auto run = RunIn(dir.path(), "shapeview", c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "Syntax error:\n" + c.message +
                              "     shapeview [-o <svg file>] <3do file> [<3do file>]\n"
                              "Try \"shapeview --help\" for more.\n\n");
  }
  // No case may leave a picture, not even x.svg, which was named properly.
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"car.3do"});
}

TEST(FolderInput, IsRefusedAsAFolder) {
  TempDir dir;
  fs::create_directory(dir / "sub.3do");
  for (const std::string program : {"unshape", "shapeview"}) {
    const auto run = RunIn(dir.path(), program, {"sub.3do"});
    EXPECT_EQ(run.status, 1) << program;
    // What must follow the message differs: shapeview ends with an empty line, unshape with a rule
    // of 78 dashes and its closing line.
    const std::string end =
        program == "shapeview" ? "\n" : std::string(78, '-') + "\nCouldn't finish conversion\n";
    EXPECT_NE(run.output.find("ERROR\nsub.3do is a folder\n" + end), std::string::npos)
        << run.output;
    // A missing name keeps its own message, so a folder is not reported as a file that can't be
    // opened.
    const auto missing = RunIn(dir.path(), program, {"missing.3do"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("ERROR: Can't open file:  missing.3do"), std::string::npos)
        << missing.output;
  }
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"sub.3do"});
}

// An output that is one of the inputs, under any name, is refused before
// anything is written.
TEST_F(SpecialFiles, OutputThatIsAnInputIsRefused) {
  TempDir dir;
  CarDefinitions(dir.path());
  // The hard link shares its file with flavor.def while the names have nothing in common, so
  // comparing paths would not find the clash. Both links are made before the image is taken and so
  // belong to it.
  fs::create_hard_link(dir / "flavor.def", dir / "hard.def");
  fs::create_symlink("car.3do", dir / "link.3do");
  const auto before = testing_support::ImageOf(dir.path());
  // In the third case the input has no name on the command line: only the redirected file itself
  // ties it to the output. The case with basename reaches the folder through its parent, and its
  // message is checked without the path because the folder's name varies.
  const struct {
    std::string script;
    std::string message;
  } cases[] = {
      {"shapeview -o ./car.3do car.3do", "The picture ./car.3do would replace its own 3DO file"},
      {"shapeview -o link.3do car.3do", "The picture link.3do would replace its own 3DO file"},
      {"shapeview -o car.3do - < car.3do", "The picture car.3do would replace its own 3DO file"},
      {"reshape offsets.tmp", "The 3DO file offsets.tmp would replace offsets.tmp"},
      {"reshape ./flavor.def", "The 3DO file ./flavor.def would replace flavor.def"},
      {"reshape ../$(basename $PWD)/vertex.def", "would replace vertex.def"},
      {"reshape hard.def", "The 3DO file hard.def would replace flavor.def"},
  };
  for (const auto& c : cases) {
    const auto run = Script(dir.path(), c.script);
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(testing_support::ImageOf(dir.path()), before) << c.script;
    EXPECT_FALSE(dir.Has("offsets.tmp")) << c.script;
  }
}

// A device or FIFO as output is written to, not replaced by a file.
TEST_F(SpecialFiles, DeviceAndFifoOutputsAreWrittenInPlace) {
  TempDir dir;
  CarDefinitions(dir.path());
  // Pictures and objects written to plain files first, as the reference for what comes out of the
  // FIFO.
  ASSERT_EQ(RunIn(dir.path(), "reshape", {"plain.3do"}).status, 0);
  ASSERT_EQ(RunIn(dir.path(), "shapeview", {"-o", "plain.svg", "car.3do"}).status, 0);
  auto run = Script(dir.path(), "reshape /dev/null && shapeview -o /dev/null car.3do");
  EXPECT_EQ(run.status, 0) << run.output;
  // Matters most when the tests run as root, who could really replace the device by a file.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  ASSERT_EQ(mkfifo((dir / "out.fifo").c_str(), 0644), 0);
  // Each cat has to run in the background, because reader and writer of a FIFO wait for each other
  // to open it. The wait lets the copy be complete before the next step. A bare wait returns 0, so
  // it is the comparison of the copies that shows what the programs wrote.
  run = Script(dir.path(),
               "cat out.fifo > copy.3do & reshape out.fifo; wait; "
               "cat out.fifo > copy.svg & shapeview -o out.fifo car.3do; wait");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(dir.Read("copy.3do"), dir.Read("plain.3do"));
  EXPECT_EQ(dir.Read("copy.svg"), dir.Read("plain.svg"));
  EXPECT_TRUE(fs::is_fifo(dir / "out.fifo"));
  EXPECT_TRUE(testing_support::LeftoverTemporaries(dir.path()).empty());
}

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  // Keeps the permission bits with setuid, setgid and sticky, and drops the file type, so the
  // result compares directly with an octal mode.
  return st.st_mode & 07777;
}

// A replaced file keeps its mode (and, as root, its owner and group); a new
// one gets the mode the umask allows.
TEST_F(SpecialFiles, ReplacedFilesKeepTheirMode) {
  TempDir dir;
  CarDefinitions(dir.path());
  // A mode that a new file would not get under the umask below: 0666 without 022 is 0644, so 0600
  // can only have been kept.
  chmod((dir / "car.3do").c_str(), 0600);
  const bool root = testing_support::RunningAsRoot();
  if (root) {
    // Only root may give a file away. The ids differ from root's own 0, which a file newly made by
    // root would normally have.
    ASSERT_EQ(chown((dir / "car.3do").c_str(), 65534, 65534), 0);
  }
  // The umask holds for the rest of the script. Under 027 a new file gets 0666 less 027, which is
  // 0640, the mode expected of new.3do.
  auto run = Script(dir.path(), "umask 022; reshape car.3do && umask 027 && reshape new.3do");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ModeOf(dir / "car.3do"), 0600u);
  EXPECT_EQ(ModeOf(dir / "new.3do"), 0640u);
  struct stat st {};
  ASSERT_EQ(stat((dir / "car.3do").c_str(), &st), 0);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }

  chmod((dir / "car.3do").c_str(), 0640);
  // The second shapeview has no -o and takes the picture's name from car.3do, so it replaces the
  // car.svg whose mode was just changed.
  run = Script(dir.path(),
               "shapeview -o car.svg car.3do && chmod 604 car.svg && "
               "shapeview car.3do");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ModeOf(dir / "car.svg"), 0604u);

  CopyOval(dir.path());
  // Three different modes, none of them the 0644 of a new file under umask 022, so a mode that was
  // lost or given to the wrong track file shows.
  chmod((dir / "oval.3do").c_str(), 0600);
  chmod((dir / "oval.trk").c_str(), 0640);
  chmod((dir / "oval.txt").c_str(), 0604);
  run = Script(dir.path(), "umask 022; trackfit oval 1.5 1.2");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ModeOf(dir / "oval.3do"), 0600u);
  EXPECT_EQ(ModeOf(dir / "oval.trk"), 0640u);
  EXPECT_EQ(ModeOf(dir / "oval.txt"), 0604u);
}

struct ReadOnlyCase {
  const char* program;
  std::vector<std::string> args;
  const char* read_only;  // the file the run would replace
};

// Every file a run would replace is refused when it is read-only, by every
// program with the same message and reason, and left as it was with everything else
// of the folder. Run without privileges: root may write any file.
TEST_F(SpecialFiles, ReadOnlyFilesAreRefusedByEveryProgram) {
  const ReadOnlyCase cases[] = {
      {"unshape", {"car.3do"}, "flavor.def"},
      {"unshape", {"car.3do"}, "vertex.def"},
      {"reshape", {"car.3do"}, "car.3do"},
      {"trackfit", {"oval", "1.5", "1.2"}, "oval.3do"},
      {"trackfit", {"oval", "1.5", "1.2"}, "oval.trk"},
      {"trackfit", {"oval", "1.5", "1.2"}, "oval.txt"},
      {"shapeobj", {"--apply", "moved.obj"}, "vertex.def"},
      {"shapeobj", {"-o", "car.obj", "car.3do"}, "car.obj"},
      {"shapeview", {"-o", "car.svg", "car.3do"}, "car.svg"},
  };
  FaultOptions nobody;
  nobody.unprivileged = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " with a read-only " + c.read_only);
    TempDir dir;
    CarDefinitions(dir.path());
    CopyOval(dir.path());
    ASSERT_EQ(RunIn(dir.path(), "shapeobj", {"car.3do"}).status, 0);
    // One vertex moved, so that --apply would replace vertex.def.
    std::string obj = Slurp(dir / "car.obj");
    const auto v = obj.find("\nv ");
    ASSERT_NE(v, std::string::npos);
    obj.insert(v + 3, "1");
    dir.Write("moved.obj", obj);
    dir.Write("car.svg", std::string("the user's picture"));
    testing_support::OpenToAll(dir.path());
    for (const auto& name : dir.Files())
      fs::permissions(dir / name, fs::perms::owner_read | fs::perms::owner_write |
                                      fs::perms::group_read | fs::perms::group_write |
                                      fs::perms::others_read | fs::perms::others_write);
    fs::permissions(dir / c.read_only,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto before = testing_support::ImageOf(dir.path());
    const auto run = testing_support::RunWithFaults(dir.path(), c.program, c.args, nobody);
    EXPECT_EQ(run.status, 1) << run.output;
    std::string name = c.read_only;
    name.insert(0, 12 - name.size(), ' ');
    EXPECT_NE(
        run.output.find("ERROR: Can't open file: " + name + "\n" + c.read_only + ": read-only\n"),
        std::string::npos)
        << run.output;
    EXPECT_TRUE(testing_support::ImageOf(dir.path()) == before);
  }
}

}  // namespace
