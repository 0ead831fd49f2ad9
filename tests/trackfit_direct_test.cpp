// trackfit rebuilds a track's object from the N1 object model, without the
// definition text: it must give what the round trip through the text gives,
// byte for byte, or the same stop (message, place, lines) in the same step;
// a stop of the writing half names the line of the text unshape prints.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench/generator/objects.hpp"
#include "bench/generator/random.hpp"
#include "binary/binary_reader.hpp"
#include "console/steps.hpp"
#include "fuzz/properties/properties.hpp"
#include "fuzz/seeds/seed_set.hpp"
#include "ids/id_table.hpp"
#include "readers/n1_reader.hpp"
#include "rescale/marked_lists.hpp"
#include "rescale/scaled_object.hpp"
#include "stop/fatal.hpp"
#include "support/fixture.hpp"
#include "support/large_object.hpp"
#include "support/n1_builder.hpp"
#include "support/oval_track.hpp"
#include "support/samples.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::N1Builder;

struct Direct {
  Bytes object;
  std::string kept;
  std::optional<toolkit::FatalStop> stop;
  bool stopped_building = false;  // the stop came from the writing half
};

// The build through the model alone, as the program runs it.
Direct RunDirect(const Bytes& object, float shrink, float elevation) {
  Direct out;
  try {
    toolkit::NoSteps steps;
    const toolkit::BinaryReader in(object);
    const auto marked = rescale::SearchF11(object, readers::N1RecordBase(in.Size(), in.LongAt(0)));
    const std::string name = "oval.3do";
    const rescale::Factors factors{shrink, elevation};
    const auto model = rescale::ReadScaledObject(steps, object, name, factors);
    out.kept = rescale::KeptWithoutRescaling(model);
    auto table = ids::IdTable::InMemory();
    out.stopped_building = true;
    out.object = rescale::BuildScaledObject(steps, model, {name, factors, marked}, table);
    out.stopped_building = false;
  } catch (const toolkit::FatalStop& stop) {
    out.stop = stop;
  }
  return out;
}

Bytes WithFirstLong(Bytes bytes, std::int64_t v) {
  testing_support::Bytes head;
  head.L(v);
  std::copy(head.bytes().begin(), head.bytes().end(), bytes.begin());
  return bytes;
}

enum class Outcome { Builds, StopsReading, StopsBuilding };

struct QuirkCase {
  std::string name;
  Bytes object;
  float shrink;
  Outcome outcome;
  std::string message;  // the stop's, when it stops
};

// The objects whose text the writing half reads back in its own way, one
// for each way.
std::vector<QuirkCase> QuirkCases() {
  std::vector<QuirkCase> cases;
  {  // A flavor named as a vertex: the vertex record and the flavor share an
     // ID, and the table keeps the later registration.
    N1Builder o;
    o.Zero();
    const auto v = o.V01(1, 2, 3);
    const auto a = o.Flavor(12, {4, 5, 6, 7});
    const auto f1 = o.Flavor(1, {0, 1, v, a});
    const auto f4 = o.Flavor(4, {1, 2, a});
    const auto list = o.Flavor(11, {2, f1, f4});
    cases.push_back({"vertex at a flavor's ID", o.Build(list), 1.5f, Outcome::Builds, ""});
  }
  {  // Empty records: one named by two lists, one that is also a V01.
    N1Builder o;
    o.Zero();
    const auto e1 = o.Zero();
    const auto v = o.V01(9, 8, 7);
    const auto e2 = o.Zero();
    const auto f1 = o.Flavor(1, {0, 0, e2});
    const auto inner = o.Flavor(11, {3, e1, v, e2});
    const auto list = o.Flavor(11, {3, inner, e1, f1});
    const auto root = o.Flavor(16, {list, 0});
    cases.push_back({"empty records", o.Build(root), 2.5f, Outcome::Builds, ""});
  }
  {  // References of 0 and -1 name nothing and are written as they are.
    N1Builder o;
    o.Zero();
    const auto a = o.Flavor(4, {1, 2, 0});
    const auto b = o.Flavor(4, {1, 2, -1});
    const auto f1 = o.Flavor(1, {0, 1, 0, -1});
    const auto list = o.Flavor(11, {4, 0, -1, a, b});
    const auto root = o.Flavor(16, {list, 2, f1, -1});
    cases.push_back({"references to nothing", o.Build(root), 2.0f, Outcome::Builds, ""});
  }
  {  // A chain that ends with a reference, in the middle and at the end.
    N1Builder o;
    o.Zero();
    const auto a = o.Flavor(12, {1, 2, 3, 4});
    o.Flavor(13, {a, 77, a, 78, 0});
    o.Flavor(17, {1, 2, 3, 4});
    o.Flavor(13, {-1});
    cases.push_back({"chains ending with a reference", o.Build(a), 1.5f, Outcome::Builds, ""});
  }
  {  // A chain that ends with a value takes the next keyword as a reference.
    N1Builder o;
    const auto a = o.Flavor(12, {1, 2, 3, 4});
    o.Flavor(13, {a, 77});
    o.Flavor(12, {1, 2, 3, 4});
    cases.push_back({"chain ending with a value", o.Build(a), 1.0f, Outcome::StopsBuilding,
                     "Invalid number in FLAVOR.TXT"});
  }
  {  // ... or, at the end of the object, finds no reference.
    N1Builder o;
    const auto a = o.Flavor(12, {1, 2, 3, 4});
    o.Flavor(13, {a, 77});
    cases.push_back({"last chain ending with a value", o.Build(a), 1.0f, Outcome::StopsBuilding,
                     "Unexpected error in Flavor 13"});
  }
  {
    N1Builder o;
    const auto a = o.Flavor(12, {1, 2, 3, 4});
    o.Flavor(13, {});
    cases.push_back({"empty chain at the end", o.Build(a), 1.0f, Outcome::StopsBuilding,
                     "Unexpected error in Flavor 13"});
  }
  for (const std::int64_t count : {0, -3}) {
    // A marked list with no entries is copied, however large k is.
    N1Builder o;
    o.Zero();
    const auto list = o.Flavor(11, {count});
    const auto root = o.Flavor(16, {list, 0});
    cases.push_back({"marked list of count " + std::to_string(count), o.Build(root), 1e9f,
                     Outcome::Builds, ""});
  }
  {
    N1Builder o;
    o.Zero();
    const auto a = o.Flavor(12, {0, 0, 0, 0});
    const auto list = o.Flavor(11, {4, a, a, a, a});
    cases.push_back({"lengthened too far", o.Build(list), 1e9f, Outcome::StopsBuilding,
                     "The F11 list 24 does not fit 32 bits when lengthened"});
  }
  {  // A list lengthened so far that the records after it would start past
     // the ID table: the object could not be read back.
    N1Builder o;
    o.Zero();
    const auto a = o.Flavor(12, {0, 0, 0, 0});
    testing_support::Bytes list;
    list.L(0x8000000BLL).L(100000);
    for (int i = 0; i < 100000; ++i)
      list.L(a);
    const auto top = o.Add(list);
    const auto root = o.Flavor(16, {top, 0});
    cases.push_back({"lengthened past the ID table", o.Build(root), 9.0f, Outcome::StopsBuilding,
                     "Object too large to be read back"});
  }
  {
    N1Builder o;
    o.Zero();
    const auto f16 = o.Flavor(16, {16, 0});
    o.Flavor(12, {1, 2, 3, 4});
    cases.push_back({"forward reference", o.Build(f16), 1.0f, Outcome::StopsBuilding,
                     "Invalid reference to ID = 16"});
  }
  {  // The record base moved so that the IDs fall outside the table, or below 0.
    N1Builder o;
    o.Zero();
    const auto v = o.V01(1, 2, 3);
    const auto f1 = o.Flavor(1, {0, 0, v});
    const auto bytes = o.Build(f1);
    const auto size = static_cast<std::int64_t>(bytes.size());
    cases.push_back({"IDs beyond the table", WithFirstLong(bytes, size + 3200000), 1.0f,
                     Outcome::StopsBuilding, "Invalid ID = 3200044"});
    cases.push_back({"IDs below zero", WithFirstLong(bytes, 12), 1.0f, Outcome::StopsBuilding,
                     "Invalid ID = -4"});
  }
  {  // Counts that add up to no name, to fewer names than one of them, and
     // to less than none.
    N1Builder none({-1, 1, 0});
    none.Flavor(12, {1, 2, 3, 4});
    cases.push_back({"counts adding up to 0", none.Build(), 1.0f, Outcome::Builds, ""});
    N1Builder one({2, -1, 0}, {"a.bmp"});
    one.Flavor(12, {1, 2, 3, 4});
    cases.push_back({"counts adding up to 1", one.Build(), 1.0f, Outcome::Builds, ""});
    N1Builder below({-1, 0, 0});
    below.Flavor(12, {1, 2, 3, 4});
    cases.push_back({"counts below zero", below.Build(), 1.0f, Outcome::StopsBuilding,
                     "Invalid number in FLAVOR.TXT"});
  }
  {  // Names of 8 characters and shorter ones; a name that would not read
     // back stops the reading half, in both paths.
    N1Builder o({1, 1, 0}, {"abcdefgh", "x"});
    o.Flavor(12, {1, 2, 3, 4});
    cases.push_back({"names", o.Build(), 1.0f, Outcome::Builds, ""});
    N1Builder blank({1, 0, 0}, {"a b"});
    blank.Flavor(12, {1, 2, 3, 4});
    cases.push_back({"name with a blank", blank.Build(), 1.0f, Outcome::StopsReading,
                     "File name at 20 cannot be written as one word"});
  }
  {  // No vertex record: no zero long, the first flavor at offset 0.
    N1Builder o;
    const auto a = o.Flavor(12, {1, 2, 3, 4});
    const auto b = o.Flavor(4, {1, 2, a});
    cases.push_back({"flavors only", o.Build(b), 2.0f, Outcome::Builds, ""});
    cases.push_back({"no records", N1Builder().Build(), 2.0f, Outcome::Builds, ""});
  }
  return cases;
}

TEST(TrackfitDirect, MirrorsTheTextOnEveryQuirk) {
  for (const auto& c : QuirkCases()) {
    EXPECT_EQ(fuzzing::CompareTrackfitBuilds(c.object, c.shrink, 1.0f), "") << c.name;
    const Direct direct = RunDirect(c.object, c.shrink, 1.0f);
    EXPECT_EQ(direct.stop.has_value(), c.outcome != Outcome::Builds) << c.name;
    if (direct.stop) {
      EXPECT_EQ(direct.stop->message(), c.message) << c.name;
    }
    EXPECT_EQ(direct.stopped_building, c.outcome == Outcome::StopsBuilding) << c.name;
  }
}

// The generated tracks and objects, every size and factor: the model's
// build gives what the text's gives.
TEST(TrackfitDirect, GeneratedObjectsGiveWhatTheTextGives) {
  const std::pair<float, float> factors[] = {
      {1.5f, 1.2f}, {1.0f, 1.0f}, {0.5f, 2.0f}, {2.0f, 0.8f}};
  for (const std::int64_t size : {2000, 60000, 600000}) {
    for (const std::uint64_t seed : {1, 2, 3}) {
      const bench::ObjectOptions options{size, seed};
      // A track's values are all small enough for these factors; an
      // object's may not be, and then the reading half stops.
      const std::pair<Bytes, bool> objects[] = {
          {bench::MakeTrack(options).object, true},
          {bench::MakeN1Object(options, bench::N1Shape::Object), false}};
      for (const auto& [object, track] : objects) {
        for (const auto& [shrink, elevation] : factors) {
          const std::string label = std::to_string(size) + "/" + std::to_string(seed) +
                                    (track ? " track x " : " object x ") + std::to_string(shrink);
          EXPECT_EQ(fuzzing::CompareTrackfitBuilds(object, shrink, elevation), "") << label;
          const Direct direct = RunDirect(object, shrink, elevation);
          if (track) {
            EXPECT_FALSE(direct.stop) << label << ": " << direct.stop->message();
          }
        }
      }
    }
  }
}

// The fuzz seeds of the trackfit target through its whole property.
TEST(TrackfitDirect, FuzzSeedsHoldTheTrackfitProperty) {
  fuzz_seeds::SeedSet seeds;
  fuzz_seeds::AddObjectSeeds(seeds, testing_support::SamplePath(""));
  fuzz_seeds::AddTrackSeeds(seeds, testing_support::SamplePath(""));
  const auto& inputs = seeds.seeds().at("trackfit_fuzzer");
  ASSERT_FALSE(inputs.empty());
  for (const auto& [name, input] : inputs)
    EXPECT_EQ(fuzzing::CheckTrackfitObject(input), "") << name;
}

// Damage done at random to the fixtures, the samples, the quirk cases and
// small generated tracks: whatever the object, both paths give the same
// bytes or the same stop. Bounded in count and in time.
TEST(TrackfitDirect, DamagedObjectsGiveWhatTheTextGives) {
  std::vector<Bytes> bases = {
      testing_support::BuildOvalTrack().object, testing_support::LargeTrack(300, 4, 4).object,
      testing_support::ReadSample("oval.3do"), testing_support::ReadSample("car.3do")};
  for (const auto& c : QuirkCases())
    bases.push_back(c.object);
  for (const std::uint64_t seed : {4, 5})
    bases.push_back(bench::MakeTrack({3000, seed}).object);

  const float shrinks[] = {1.0f, 1.5f, 2.0f, 3.5f, 0.25f, -1.0f, 1e9f};
  const std::int64_t interesting[] = {0,          -1,          4,          8,          16,
                                      0x7FFFFFFF, -0x7FFFFFFF, 3200000,    3199996,    0x80000001,
                                      0x8000000B, 0x8000000D,  0x80000010, 0x80000000, 0x80000012};
  bench::Rng rng(20240613);
  const auto start = std::chrono::steady_clock::now();
  int runs = 0, stopped = 0, stopped_building = 0;
  for (int round = 0; round < 20000; ++round) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) break;
    Bytes object = bases[rng.Below(static_cast<std::uint32_t>(bases.size()))];
    if (object.size() < 8) continue;
    const int damages = 1 + static_cast<int>(rng.Below(2));
    for (int d = 0; d < damages; ++d) {
      const auto longs = static_cast<std::uint32_t>(object.size() / 4);
      switch (rng.Below(4)) {
        case 0:  // one byte
          object[rng.Below(static_cast<std::uint32_t>(object.size()))] =
              static_cast<std::uint8_t>(rng.Below(256));
          break;
        case 1:
        case 2: {  // a long of a telling value
          const std::size_t at = 4 * std::size_t{rng.Below(longs)};
          const std::int64_t v = interesting[rng.Below(std::size(interesting))];
          for (int b = 0; b < 4; ++b)
            object[at + b] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * b));
          break;
        }
        default:  // cut short
          object.resize(object.size() - rng.Below(static_cast<std::uint32_t>(
                                            std::min<std::size_t>(64, object.size() - 8))));
          break;
      }
    }
    const float shrink = shrinks[rng.Below(std::size(shrinks))];
    const float elevation = rng.Percent(50) ? 1.0f : 1.75f;
    const std::string difference = fuzzing::CompareTrackfitBuilds(object, shrink, elevation);
    ASSERT_EQ(difference, "") << "round " << round << ", shrink " << shrink << ": "
                              << testing_support::Hex(object);
    ++runs;
    const Direct direct = RunDirect(object, shrink, elevation);
    if (direct.stop) ++stopped;
    stopped_building += direct.stopped_building ? 1 : 0;
  }
  // The damage must reach every outcome (objects that build, stops of the
  // reading half, stops of the writing half), or the loop shows little.
  EXPECT_GT(runs - stopped, runs / 20);
  EXPECT_GT(stopped_building, runs / 20);
  EXPECT_GT(stopped - stopped_building, runs / 20);
}

}  // namespace
