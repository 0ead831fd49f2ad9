/*
 * Holds converted files against expected texts, against limits for random input, and against a
 * second reading of the same bytes. The first two go through ConvertBytes and look at its result;
 * the last calls a reader directly through ReadTagged, which sets up the conversion itself so that
 * it can choose how table lines are made. Failures are reported through GoogleTest, with the case
 * or the input named beside them.
 */
#include "support/unshape_checks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "console/steps.hpp"
#include "support/fixture.hpp"
#include "support/run.hpp"

namespace testing_support {

// The ASSERT leaves only this function, so ExpectCases still compares the texts after a stop. Any
// type but 3 is expected to show as N2.
void ExpectDone(const Converted& r, int type) {
  ASSERT_FALSE(r.stop.has_value()) << r.stop->message();
  EXPECT_EQ(r.type, type);
  EXPECT_EQ(r.screen, std::string("Processing      obj.3do [") + (type == 3 ? "GP" : "N2") +
                          " 3DO File] DONE\n");
}

void ExpectCases(const std::vector<ConvertCase>& cases, int type) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = ConvertBytes(c.bytes);
    ExpectDone(r, type);
    EXPECT_EQ(r.flavor, Crlf(c.flavor));
    EXPECT_EQ(r.vertex, Crlf(c.vertex));
  }
}

int CheckRandomTaggedFiles(std::uint32_t seed, int rounds, std::int32_t magic,
                           std::span<const std::string_view> tags,
                           std::span<const std::int32_t> codes, int head_bytes) {
  std::mt19937 rng(seed);
  int done = 0;
  for (int i = 0; i < rounds; ++i) {
    const auto bytes = RandomTaggedFile(rng, magic, tags, codes, head_bytes);
    const auto r = ConvertBytes(bytes);
    // The bound covers both files with their banners, for which the fixed 1024 leaves room: a
    // 100-byte input may give up to 2624 bytes.
    EXPECT_LE(r.output_size, 16 * bytes.size() + 1024) << Hex(bytes);
    if (!r.stop) {
      ++done;
    } else {
      EXPECT_EQ(r.stop->kind(), toolkit::FatalStop::Kind::Conversion) << Hex(bytes);
    }
  }
  return done;
}

namespace {

// The percentages a terminal shows as the step goes (each one once, as the
// screen writes it), then -1 for DONE.
class PercentLog final : public toolkit::StepEvents {
 public:
  void Begin(int) override {}
  void Progress(std::int64_t position, std::int64_t total) override {
    // Whole percents, rounded down: 5 of 8 gives 62. A total of zero counts as 100, which also
    // avoids the division.
    const std::int64_t percent = total > 0 ? position * 100 / total : 100;
    if (shown.empty() || shown.back() != percent) shown.push_back(percent);
  }
  void Done() override { shown.push_back(-1); }
  std::vector<std::int64_t> shown;
};

struct TaggedRead {
  std::string flavor, vertex;
  std::optional<std::string> stop;
  std::vector<std::int64_t> shown;
};

enum class Lines { InOneThread, AlwaysAside, AsInARun };

// In one thread: through definition files written straight to the disk,
// which keep what they were given after a stop, so nothing is made aside.
TaggedRead ReadTagged(std::span<const std::uint8_t> bytes, void (*process)(readers::Conversion&),
                      Lines lines) {
  PercentLog steps;
  std::optional<TempDir> dir;
  std::optional<toolkit::TextWriter> flavor, vertex;
  if (lines == Lines::InOneThread) {
    dir.emplace();
    flavor.emplace((*dir / "flavor.def").string());
    vertex.emplace((*dir / "vertex.def").string());
  } else {
    flavor.emplace();
    vertex.emplace();
  }
  readers::Conversion c{steps, toolkit::BinaryReader(bytes), *flavor, *vertex, "obj.3do"};
  c.file_size = c.input.Size();
  // From size 0 on, every table goes aside; AsInARun keeps the conversion's own threshold.
  if (lines == Lines::AlwaysAside) c.tables_aside_from = 0;
  c.input.Seek(4);
  TaggedRead read;
  try {
    process(c);
  } catch (const toolkit::FatalStop& stop) {
    read.stop = stop.message();
  }
  if (dir) {
    // Closed first, so that all the text is in the files before they are read back.
    flavor->Close();
    vertex->Close();
    read.flavor = dir->Read("flavor.def");
    read.vertex = dir->Read("vertex.def");
  } else {
    read.flavor = flavor->Text();
    read.vertex = vertex->Text();
  }
  read.shown = std::move(steps.shown);
  return read;
}

}  // namespace

void CheckTablesAsideAsInOneThread(std::vector<std::vector<std::uint8_t>> files,
                                   const std::vector<std::uint8_t>& large,
                                   void (*process)(readers::Conversion&)) {
  // Multiplying before dividing spreads the cuts evenly: 1000 bytes are cut to 40, 80 and so on up
  // to 960.
  for (int cut = 1; cut <= 24; ++cut)
    files.emplace_back(large.begin(),
                       large.begin() + static_cast<std::ptrdiff_t>(large.size() * cut / 25));
  files.push_back(large);
  for (const auto& bytes : files) {
    const std::string what =
        bytes.size() < 1000 ? Hex(bytes) : "a file of " + std::to_string(bytes.size()) + " bytes";
    const TaggedRead one = ReadTagged(bytes, process, Lines::InOneThread);
    for (const Lines lines : {Lines::AlwaysAside, Lines::AsInARun}) {
      const TaggedRead two = ReadTagged(bytes, process, lines);
      EXPECT_EQ(two.stop, one.stop) << what;
      // Compared inside EXPECT_TRUE, so a mismatch names the input without printing both texts.
      EXPECT_TRUE(two.flavor == one.flavor) << what;
      EXPECT_TRUE(two.vertex == one.vertex) << what;
      EXPECT_EQ(two.shown, one.shown) << what;
    }
  }
}

}  // namespace testing_support
