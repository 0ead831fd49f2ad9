// Inputs that once broke a property of a fuzz target, replayed through the
// same property checks the fuzzers run (fuzz/properties), each with the
// outcome it must have now.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "console/steps.hpp"
#include "fuzz/properties/properties.hpp"
#include "rescale/object_round_trip.hpp"
#include "support/n1_builder.hpp"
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
        // NUM counts whose sum wraps below zero: the loop over the FIL lines
        // ended at once and the header announced names that were never
        // written, so unshape could not read the object back.
        ReshapeCase{"NeededFileCountsThatWrap", FlavorDef("NUM 5 0 +2147483647\n"),
                    VertexDef(1, ""), "Invalid number in FLAVOR.TXT"},
        ReshapeCase{"NeededFileCountsBelowZero", FlavorDef("NUM 1 0 -3\n"), VertexDef(1, ""),
                    "Invalid number in FLAVOR.TXT"},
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

// An N1 object that is fine but for its needed-file names.
std::vector<std::uint8_t> ObjectNamed(std::vector<std::string> names) {
  testing_support::N1Builder o({static_cast<std::int32_t>(names.size()), 0, 0}, names);
  o.Zero();
  const auto v = o.V01(100, 200, 300);
  const auto face = o.Flavor(1, {7, 0, v});
  const auto list = o.Flavor(11, {1, face});
  return o.Build(o.Flavor(16, {list, 0}));
}

// The factors 1.5 and 1.2 in front of an object, as the trackfit target
// takes its input.
std::vector<std::uint8_t> WithFactors(const std::vector<std::uint8_t>& object) {
  constexpr std::uint8_t kFactors[] = {0x00, 0x18, 0x33, 0x13};
  std::vector<std::uint8_t> input(sizeof kFactors + object.size());
  std::copy(std::begin(kFactors), std::end(kFactors), input.begin());
  std::copy(object.begin(), object.end(), input.begin() + sizeof kFactors);
  return input;
}

struct NameCase {
  const char* name;
  std::vector<std::string> names;
  const char* unshape_warning;  // the warning unshape gives, or null
  const char* trackfit_stop;    // what trackfit's reading half stops with, or null
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

class NameRegression : public ::testing::TestWithParam<NameCase> {};

// A needed-file name that does not read back as one word: trackfit's
// lenient writer passed over the rest of the name (or, for an empty one,
// took the next keyword as the name and dropped that record), so the track
// came back changed; trackfit now stops. unshape writes the name as it is,
// as a recovery of the object's text needs it, and says what reshape will
// make of it (a Ctrl-Z even ends the text there).
TEST_P(NameRegression, NamesThatCannotBeReadBackAreRefusedOrSaid) {
  const auto& c = GetParam();
  const auto object = ObjectNamed(c.names);
  EXPECT_EQ(fuzzing::CheckTrackfitObject(WithFactors(object)), "");
  EXPECT_EQ(fuzzing::CheckUnshape(object), "");
  const auto unshaped = testing_support::UnshapeBytes(object);
  ASSERT_FALSE(unshaped.stop) << unshaped.stop->message();
  if (c.unshape_warning == nullptr) {
    EXPECT_EQ(unshaped.warnings, std::vector<std::string>{});
  } else {
    EXPECT_EQ(unshaped.warnings, std::vector<std::string>{c.unshape_warning});
  }
  const std::string last = c.names.back();
  EXPECT_NE(unshaped.flavor.find("FIL " + std::string(last.size() < 8 ? 8 - last.size() : 0, ' ') +
                                 last + "\r\n"),
            std::string::npos)
      << unshaped.flavor;
  toolkit::NoSteps steps;
  try {
    rescale::PrintScaledTexts(steps, object, "t.3do", {1.5f, 1.2f});
    EXPECT_EQ(c.trackfit_stop, nullptr);
  } catch (const toolkit::FatalStop& stop) {
    ASSERT_NE(c.trackfit_stop, nullptr) << stop.message();
    EXPECT_EQ(stop.message(), c.trackfit_stop);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, NameRegression,
    ::testing::Values(
        NameCase{
            "FormFeed",
            {"w(\xcd\f\\"},
            "the file name at 20 holds a form feed; reshape will read it as more than one word",
            "File name at 20 cannot be written as one word"},
        NameCase{"Blank",
                 {"a.bmp", "my car"},
                 "the file name at 28 holds a blank; reshape will read it as more than one word",
                 "File name at 28 cannot be written as one word"},
        NameCase{"CtrlZ",
                 {"a\x1a"},
                 "the file name at 20 holds a Ctrl-Z; reshape will read flavor.def only up to it",
                 "File name at 20 cannot be written as one word"},
        NameCase{"Empty",
                 {"a.bmp", ""},
                 "the file name at 28 is empty; reshape will read the next word in its place",
                 "File name at 28 cannot be written as one word"},
        NameCase{"Plain", {"a.bmp", "12345678"}, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A vertex reference just below 2 GiB: the reader skipped the V01's zero
// long by adding 4 to a 32-bit position, which overflowed. Past the end of
// the file every field reads as zero, as it always did.
TEST(UnshapeRegression, VertexReferenceNearTheLargestPosition) {
  // The record base is at 20: these put the vertex at the last positions
  // below 2 GiB and beyond.
  for (std::int64_t ref = 0x7FFFFFE0; ref <= 0x7FFFFFFF; ++ref) {
    SCOPED_TRACE(ref);
    testing_support::N1Builder o;
    o.Zero();
    const auto face = o.Flavor(1, {7, 0, ref});
    const auto list = o.Flavor(11, {1, face});
    const auto object = o.Build(o.Flavor(16, {list, 0}));
    EXPECT_EQ(fuzzing::CheckUnshape(object), "");
    EXPECT_EQ(fuzzing::CheckTrackfitObject(WithFactors(object)), "");
  }
}
