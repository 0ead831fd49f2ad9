// unshape under faults of the machine, end to end: the disk filling up
// while each definition file is written, and folders and files that cannot
// be written or read. Every run ends with its message and exit status 1,
// the 3DO file and the user's definition files untouched and no temporary
// file left.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>

#include "support/fault_run.hpp"
#include "support/fixture.hpp"
#include "support/large_object.hpp"
#include "support/reshape_run.hpp"
#include "support/run.hpp"
#include "support/unshape_run.hpp"
#include "text/text_writer.hpp"

namespace {

class UnshapeFaults : public testing_support::NativePrograms {};

namespace fs = std::filesystem;
using testing_support::FaultOptions;
using testing_support::ImageOf;
using testing_support::LeftoverTemporaries;
using testing_support::RunWithFaults;
using testing_support::TempDir;

// An object whose definition files take several megabytes, so that both
// are written out in more than one block.
struct Object {
  std::vector<std::uint8_t> bytes;
  std::string flavor, vertex;
};

const Object& LargeObject() {
  static const Object object = [] {
    const auto defs = testing_support::LargeN1Definitions(120000);
    Object o{testing_support::ReshapeText(defs.flavor, defs.vertex).bytes, {}, {}};
    const auto text = testing_support::UnshapeBytes(o.bytes, "big.3do");
    o.flavor = text.flavor;
    o.vertex = text.vertex;
    return o;
  }();
  return object;
}

struct DiskCase {
  const char* name;
  std::uint64_t limit;
  const char* failing;  // the file whose write fails, or null
};

// Runs unshape on `o` with each limit: it ends with the message for the
// file that failed, or, where everything fits, with the object's text.
void CheckDiskCases(const Object& o, std::span<const DiskCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("big.3do", o.bytes);
    dir.Write("flavor.def", std::string("the user's flavors"));
    dir.Write("vertex.def", std::string("the user's vertices"));
    const auto before = ImageOf(dir.path());
    FaultOptions options;
    options.file_size_limit = c.limit;
    const auto run = RunWithFaults(dir.path(), "unshape", {"big.3do"}, options);
    EXPECT_EQ(dir.ReadBytes("big.3do"), o.bytes);
    EXPECT_EQ(LeftoverTemporaries(dir.path()), std::vector<std::string>{});
    if (c.failing == nullptr) {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(dir.Read("flavor.def"), o.flavor);
      EXPECT_EQ(dir.Read("vertex.def"), o.vertex);
      continue;
    }
    EXPECT_EQ(run.status, 1) << run.output;
    // The file size limit stands for a full disk: the reason is the one the
    // system gives for it.
    const std::string message = std::string("ERROR: Can't write file:   ") + c.failing + "\n" +
                                c.failing + ": larger than the system allows\n" +
                                "flavor.def and vertex.def were left as they were\n\n";
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
    EXPECT_EQ(ImageOf(dir.path()), before);
    EXPECT_EQ(run.output.find("The information was stored"), std::string::npos);
  }
}

TEST_F(UnshapeFaults, DiskFullWhileEachFileIsWritten) {
  const Object& o = LargeObject();
  ASSERT_GT(o.flavor.size(), 1u << 21);
  ASSERT_GT(o.vertex.size(), o.flavor.size());
  // Text goes out in blocks during each step and the rest at the end, so
  // the file that reaches the limit first is the one that fails.
  const DiskCase cases[] = {
      {"nothing fits", 0, "flavor.def"},
      {"flavor.def's banner only", 300, "flavor.def"},
      {"flavor.def's second block", 3u << 19, "flavor.def"},
      {"room for flavor.def", o.flavor.size(), "vertex.def"},
      {"vertex.def one byte short", o.vertex.size() - 1, "vertex.def"},
      {"everything fits", o.vertex.size(), nullptr},
  };
  CheckDiskCases(o, cases);
}

// A GP object's table lines are made on a second thread while its flavors
// are read here: a table that cannot be written still stops the run first,
// as the tables come first in the file.
TEST_F(UnshapeFaults, DiskFullWhileTheTablesAreWrittenAside) {
  static const Object o = [] {
    testing_support::Bytes b;
    b.L(0x33444F34).L(0).L(0);
    constexpr int kEntries = 40000;
    b.Tag("NORM").L(0).L(kEntries * 16);
    for (int i = 0; i < kEntries * 4; ++i)
      b.L(i * 7919);
    b.Tag("PRIM").L(0).L(0);
    const std::size_t base = b.size();
    b.L(0);
    std::int64_t last = 0;
    for (int i = 0; i < 70000; ++i) {
      last = static_cast<std::int64_t>(b.size() - base);
      b.L(4).Ls({3, i, i + 1, i + 2});
    }
    b.PatchL(base, last);
    Object object{b.bytes(), {}, {}};
    const auto text = testing_support::UnshapeBytes(object.bytes, "big.3do");
    object.flavor = text.flavor;
    object.vertex = text.vertex;
    return object;
  }();
  ASSERT_GT(o.vertex.size(), 1u << 21);
  ASSERT_GT(o.flavor.size(), o.vertex.size());
  std::vector<DiskCase> cases = {
      {"vertex.def's third block", 3u << 18, "vertex.def"},
      // The rest of vertex.def is written after the flavors, at the end.
      {"vertex.def one byte short", o.vertex.size() - 1, "flavor.def"},
      {"room for vertex.def", o.vertex.size(), "flavor.def"},
      {"everything fits", o.flavor.size(), nullptr},
  };
  // The blocks that go out while the table is made each end at the first
  // line end after TextWriter::kBlock characters (its lines all have the
  // same length); the rest goes out at the end. A limit in the last of
  // those blocks stops the run with vertex.def, though no block after it
  // notices the failure.
  const std::size_t first_line = o.vertex.find("NRM");
  const std::size_t line = o.vertex.find("\r\n", first_line) + 2 - first_line;
  std::size_t start = 0, last_start = 0, last_end = 0;
  for (;;) {
    const std::size_t need = start + toolkit::TextWriter::kBlock;
    const std::size_t end = first_line + (need - first_line + line - 1) / line * line;
    if (end > o.vertex.size()) break;
    last_start = start;
    last_end = end;
    start = end;
  }
  ASSERT_LT(last_end, o.vertex.size());
  cases.push_back({"vertex.def's last block", (last_start + last_end) / 2, "vertex.def"});
  cases.push_back({"vertex.def's rest", (last_end + o.vertex.size()) / 2, "flavor.def"});
  CheckDiskCases(o, cases);
}

TEST_F(UnshapeFaults, FoldersAndFilesThatCannotBeUsed) {
  const std::string car = std::string(SHAPEKIT_SOURCE_DIR) + "/samples/car.3do";
  FaultOptions options;
  options.unprivileged = true;
  const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  {
    SCOPED_TRACE("read-only folder");
    TempDir dir;
    fs::copy_file(car, dir / "car.3do");
    fs::permissions(dir.path(), read_only | fs::perms::owner_exec | fs::perms::group_exec |
                                    fs::perms::others_exec);
    const auto before = ImageOf(dir.path());
    const auto run = RunWithFaults(dir.path(), "unshape", {"car.3do"}, options);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("ERROR: Can't open file:   flavor.def\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(ImageOf(dir.path()), before);
  }
  {
    SCOPED_TRACE("read-only vertex.def");
    TempDir dir;
    testing_support::OpenToAll(dir.path());
    fs::copy_file(car, dir / "car.3do");
    dir.Write("vertex.def", std::string("the user's own"));
    fs::permissions(dir / "vertex.def", read_only);
    const auto run = RunWithFaults(dir.path(), "unshape", {"car.3do"}, options);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("ERROR: Can't open file:   vertex.def\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(dir.Read("vertex.def"), "the user's own");
  }
  {
    SCOPED_TRACE("unreadable 3DO file");
    TempDir dir;
    testing_support::OpenToAll(dir.path());
    fs::copy_file(car, dir / "car.3do");
    fs::permissions(dir / "car.3do", fs::perms::none);
    const auto run = RunWithFaults(dir.path(), "unshape", {"car.3do"}, options);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("ERROR: Can't open file:      car.3do\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"car.3do"});
  }
}

}  // namespace
