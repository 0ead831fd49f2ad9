// Inputs that once broke a property of a fuzz target, replayed through the
// same property checks the fuzzers run (fuzz/properties), each with the
// outcome it must have now.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/properties/properties.hpp"
#include "support/reshape_run.hpp"
#include "support/unshape_run.hpp"

namespace {

using testing_support::FlavorDef;
using testing_support::VertexDef;

std::vector<std::uint8_t> Pair(const std::string& flavor, const std::string& vertex) {
  std::vector<std::uint8_t> pair(flavor.begin(), flavor.end());
  pair.push_back(0);
  pair.insert(pair.end(), vertex.begin(), vertex.end());
  return pair;
}

struct ReshapeCase {
  const char* name;
  std::string flavor;
  std::string vertex;
  const char* stop;  // the message reshape must stop with, or null: it must build
};

void PrintTo(const ReshapeCase& c, std::ostream* os) {
  *os << c.name;
}

class ReshapeRegression : public ::testing::TestWithParam<ReshapeCase> {};

TEST_P(ReshapeRegression, PropertiesHold) {
  const auto& c = GetParam();
  EXPECT_EQ(fuzzing::CheckReshape(Pair(c.flavor, c.vertex)), "");
  const auto built = testing_support::ReshapeText(c.flavor, c.vertex);
  if (c.stop == nullptr) {
    EXPECT_FALSE(built.stop) << built.stop->message();
  } else {
    ASSERT_TRUE(built.stop);
    EXPECT_EQ(built.stop->message(), c.stop);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, ReshapeRegression,
    ::testing::Values(
        // Empty records but no V01 vertex: the first F00 was written at
        // offset 0, every reference to it became 0 (nothing), and the next
        // round trip dropped it.
        ReshapeCase{"EmptyRecordsWithoutV01", FlavorDef("NUM 0 0 0\nF11 68 2 64 4\n"),
                    VertexDef(1, "F00 64\nF00 4\n"), nullptr},
        // A second NUM line before the last FIL line wrote a second header
        // behind the first names: the file's counts no longer matched it.
        ReshapeCase{"SecondNumLine", FlavorDef("NUM 6 0 1\nFIL bp\nNUM 1 0 1\nFIL bp\nFIL 5\n"),
                    VertexDef(1, ""), "Number of needed files specified twice"},
        // An F01 list that names a flavor: unshape gives that one record a
        // V01 line and an F01 line with the same ID, which the text cannot
        // tell apart; such objects are left out of the round-trip check.
        ReshapeCase{"VertexListNamesAFlavor",
                    FlavorDef("NUM 0 0 0\nF01 100 0 0 4\nF01 200 0 0 100\n"),
                    VertexDef(1, "V01 4 1 2 3\n"), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
