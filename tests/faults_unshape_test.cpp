// unshape under faults of the machine, end to end: the disk filling up
// while each definition file is written, and folders and files that cannot
// be written or read. Every run ends with its message and exit status 1,
// the 3DO file and the user's definition files untouched and no temporary
// file left.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/fault_run.hpp"
#include "support/large_object.hpp"
#include "support/reshape_run.hpp"
#include "support/run.hpp"
#include "support/unshape_run.hpp"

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

TEST_F(UnshapeFaults, DiskFullWhileEachFileIsWritten) {
  const Object& o = LargeObject();
  ASSERT_GT(o.flavor.size(), 1u << 21);
  ASSERT_GT(o.vertex.size(), o.flavor.size());
  // Text goes out in blocks of 1 MiB during each step and the rest at the
  // end, so the file that reaches the limit first is the one that fails.
  const DiskCase cases[] = {
      {"nothing fits", 0, "flavor.def"},
      {"flavor.def's banner only", 300, "flavor.def"},
      {"flavor.def's second block", 3u << 19, "flavor.def"},
      {"room for flavor.def", o.flavor.size(), "vertex.def"},
      {"vertex.def one byte short", o.vertex.size() - 1, "vertex.def"},
      {"everything fits", o.vertex.size(), nullptr},
  };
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
    const std::string message = std::string("ERROR: Can't write file:   ") + c.failing +
                                "\nflavor.def and vertex.def were left as they were\n\n";
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
    EXPECT_EQ(ImageOf(dir.path()), before);
    EXPECT_EQ(run.output.find("The information was stored"), std::string::npos);
  }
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
