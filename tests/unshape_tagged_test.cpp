// unshape on the tagged variants, N2 and GP, where they behave alike: random
// files end cleanly, the tables made aside are as in one thread, the samples
// are what the builders make, and the runs of unshape on them, whole and
// damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/fixture.hpp"
#include "support/run.hpp"
#include "support/samples.hpp"
#include "support/tagged_variant.hpp"
#include "support/unshape_checks.hpp"
#include "support/unshape_convert.hpp"

namespace {

using testing_support::TaggedVariant;

const TaggedVariant& Variant(const std::string& name) {
  static const TaggedVariant gp = testing_support::GPVariant();
  static const TaggedVariant n2 = testing_support::N2Variant();
  return name == "GP" ? gp : n2;
}

class UnshapeTagged : public testing::TestWithParam<std::string> {};

// Any bytes behind the magic: the run ends, with DONE or a fatal stop, and
// the definition files stay within a small multiple of the input.
TEST_P(UnshapeTagged, RandomFilesEndCleanly) {
  const auto& v = Variant(GetParam());
  const int done = testing_support::CheckRandomTaggedFiles(v.random_seed, 4000, v.magic, v.tags,
                                                           v.random_codes, v.head_bytes);
  EXPECT_GT(done, 100);  // the loop reaches whole conversions, not only stops
}

// The tables' lines made on a second thread while the rest is read: random
// files, and a large object cut short anywhere (in a table, in the names,
// in the flavors, in GP's handler list).
TEST_P(UnshapeTagged, TablesAsideAreAsInOneThread) {
  const auto& v = Variant(GetParam());
  std::mt19937 rng(v.aside_seed);
  std::vector<std::vector<std::uint8_t>> files;
  for (int i = 0; i < 400; ++i)
    files.push_back(
        testing_support::RandomTaggedFile(rng, v.magic, v.tags, v.aside_codes, v.head_bytes));
  const auto large = v.large(rng);
  testing_support::CheckTablesAsideAsInOneThread(files, large, v.process);
}

// With SHAPEKIT_WRITE_SAMPLES set the test writes the file instead of
// checking it.
TEST_P(UnshapeTagged, SampleIsWhatTheBuilderMakes) {
  const auto& v = Variant(GetParam());
  testing_support::CheckSample(v.sample_name, v.sample);
}

TEST_P(UnshapeTagged, EndToEnd) {
  const auto& v = Variant(GetParam());
  testing_support::TempDir dir;
  dir.Write(v.sample_name, v.sample);
  auto run = testing_support::RunIn(dir.path(), "unshape", {v.sample_name});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(v.done_screen), std::string::npos) << run.output;
  const auto converted = testing_support::ConvertBytes(v.sample);
  ASSERT_FALSE(converted.stop.has_value());
  EXPECT_EQ(converted.flavor, v.flavor);
  EXPECT_EQ(converted.vertex, v.vertex);
  const std::string flavor_def = dir.Read("flavor.def");
  const std::string vertex_def = dir.Read("vertex.def");
  EXPECT_EQ(flavor_def.substr(flavor_def.size() - v.flavor.size()), v.flavor);
  EXPECT_EQ(vertex_def.substr(vertex_def.size() - v.vertex.size()), v.vertex);
  EXPECT_NE(vertex_def.find(v.type_line), std::string::npos);

  // The sample damaged: status 1 and the files of the run before as they
  // were; with --partial flavor.def ends with what was written.
  auto damaged = v.sample;
  v.damage(damaged);
  if (HasFatalFailure()) return;
  dir.Write(v.damaged_name, damaged);
  const auto before = dir.Files();
  run = testing_support::RunIn(dir.path(), "unshape", {v.damaged_name});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(dir.Read("flavor.def"), flavor_def);
  EXPECT_EQ(dir.Read("vertex.def"), vertex_def);
  EXPECT_EQ(dir.Files(), before);
  run = testing_support::RunIn(dir.path(), "unshape", v.partial_args);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(v.partial_screen), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Couldn't finish conversion\n"), std::string::npos);
  const std::string kept = dir.Read("flavor.def");
  EXPECT_EQ(kept.substr(kept.size() - v.kept_tail.size()), v.kept_tail);
}

INSTANTIATE_TEST_SUITE_P(Variants, UnshapeTagged, testing::Values("GP", "N2"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
