/*
 * Builds the object seeds for the fuzz targets: sample files, N1 objects made from the record
 * descriptions, and random N2 and GP objects that convert. AddObject files each object under the
 * target for the variant its first long shows, then has unshape turn it into a definition pair for
 * the reshape target. For the N1 objects the record walker drives SeedFields, which makes up each
 * field instead of reading it. Flavors are added in order and can name only records that are
 * already there.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <random>

#include "console/screen.hpp"
#include "formats/gp_records.hpp"
#include "formats/n1_records.hpp"
#include "formats/n2_records.hpp"
#include "formats/record_walker.hpp"
#include "fuzz/seeds/seed_set.hpp"
#include "stop/fatal.hpp"
#include "support/n1_builder.hpp"
#include "support/unshape_convert.hpp"
#include "text/text_writer.hpp"
#include "unshape/driver.hpp"

namespace fuzz_seeds {
namespace {

using testing_support::N1Builder;

// One N1 flavor of `kind` built from its description: small values, counts
// of 2, references to the records made before it.
struct SeedFields {
  // The record being built, owned by AddN1Flavor; it already holds the flavor code when the walk
  // begins.
  testing_support::Bytes& b;
  std::int32_t v01, v02, empty, earlier;

  // Need and Room have nothing to check, because the fields are appended to b and not read from a
  // file.
  void Need(std::int64_t, std::int64_t) {}
  void Room(std::size_t) {}
  // The value is returned as well as written, so that the walker sees the same number as the
  // record holds, such as a count of 2.
  std::int32_t Field(const formats::FieldAt& at) {
    std::int32_t v = 0;
    if (at.part == formats::Part::Chain) {
      // Slot 1 carries the plain value 7; the other slot is a reference, to `earlier` at index 0
      // and to v01 after that.
      v = at.slot == 1 ? 7 : at.index == 0 ? earlier : v01;
    } else if (at.field.role == formats::Field::Count) {
      v = 2;
    } else if (at.field.role != formats::Field::Ref) {
      // Tail values run 0, -5, -10 and so on, which brings in negative numbers; the other fields
      // hold 100 plus their index, so index 3 gives 103.
      v = at.part == formats::Part::Tail ? static_cast<std::int32_t>(-5 * at.index)
                                         : static_cast<std::int32_t>(100 + at.index);
    } else if (at.part == formats::Part::Tail) {
      switch (at.use) {
        case formats::VertexUse::V01:
          // Odd entries name the place 20 past v01. This leans on N1Object adding its second V01
          // straight after the first.
          v = v01 + 20 * static_cast<std::int32_t>(at.index % 2);
          break;
        case formats::VertexUse::V02:
          v = v02;
          break;
        case formats::VertexUse::Empty:
          // Only the first entry names the empty vertex; the rest name the record before this one.
          v = at.index == 0 ? empty : earlier;
          break;
        case formats::VertexUse::None:
          v = earlier;
          break;
      }
    } else {
      v = earlier;
    }
    b.L(v);
    return v;
  }
  // F13: a reference, one value and reference pair.
  bool ChainGoesOn(const formats::FieldAt& at) { return at.index < 3; }
  // The fields are made to suit the description, so a refusal means that the two no longer match,
  // and the seeds cannot be built.
  [[noreturn]] void Invalid(const formats::RecordKind&, std::span<const std::int32_t>) {
    std::abort();
  }
};

// Returns the new record's reference, which N1Object hands to the next flavor as `earlier`.
std::int32_t AddN1Flavor(N1Builder& o, const formats::RecordKind& kind, std::int32_t v01,
                         std::int32_t v02, std::int32_t empty, std::int32_t earlier) {
  testing_support::Bytes b;
  b.L(kind.code);
  SeedFields fields{b, v01, v02, empty, earlier};
  formats::WalkRecord(kind, fields);
  return o.Add(b);
}

// An N1 object of the given flavor kinds (all 17 when empty).
Bytes N1Object(const std::vector<int>& kinds) {
  N1Builder o({1, 0, 1}, {"body.bmp", "wheel"});
  o.Zero();
  const std::int32_t v01 = o.V01(-2000, 900, 800);
  o.V01(2000, -900, 0);
  const std::int32_t v02 = o.V02(-1200, 700, 1300, 1, 40);
  const std::int32_t empty = o.Zero();
  // The first flavor has no flavor before it, so it refers to a vertex. From then on each names
  // the last one made, and Build gets the final one.
  std::int32_t earlier = v01;
  for (const auto& kind : formats::n1::kVariant.kinds) {
    // Subtracting as unsigned turns a code such as 0x80000005 into 5 without signed overflow.
    const int n = static_cast<int>(static_cast<std::uint32_t>(kind.code) - 0x80000000u);
    if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), n) == kinds.end()) continue;
    earlier = AddN1Flavor(o, kind, v01, v02, empty, earlier);
  }
  return o.Build(earlier);
}

// The definition pair unshape makes of an object, when it converts.
void AddPairOf(SeedSet& seeds, const std::string& name, const Bytes& object) {
  toolkit::Screen screen(toolkit::Screen::Mode::Log);
  toolkit::TextWriter flavor, vertex;
  try {
    readers::Convert(screen, object, name, flavor, vertex);
  } catch (const toolkit::FatalStop&) {
    // An object that unshape stops on gives no pair, but it stays a seed of its own target.
    return;
  }
  seeds.Add("reshape_fuzzer", name + ".defs", DefinitionPair(flavor.Text(), vertex.Text()));
}

void AddObject(SeedSet& seeds, const std::string& name, const Bytes& object) {
  // An object shorter than a long is sorted as if its first long were 0.
  const std::int32_t first =
      object.size() < 4 ? 0
                        : static_cast<std::int32_t>(object[0] | object[1] << 8 | object[2] << 16 |
                                                    static_cast<std::uint32_t>(object[3]) << 24);
  switch (readers::DetectVariant(first)) {
    case readers::Variant::N1:
      seeds.Add("unshape_n1_fuzzer", name, object);
      break;
    case readers::Variant::N2:
      seeds.Add("unshape_n2_fuzzer", name, object);
      break;
    case readers::Variant::GP:
      seeds.Add("unshape_gp_fuzzer", name, object);
      break;
  }
  AddPairOf(seeds, name, object);
}

}  // namespace

// A file that cannot be opened gives empty bytes, not an error.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The zero byte is there even when vertex is empty. CheckReshape cuts at the first zero, so flavor
// must not contain one.
Bytes DefinitionPair(const std::string& flavor, const std::string& vertex) {
  Bytes pair(flavor.begin(), flavor.end());
  pair.push_back(0);
  pair.insert(pair.end(), vertex.begin(), vertex.end());
  return pair;
}

void AddObjectSeeds(SeedSet& seeds, const std::string& samples_dir) {
  std::error_code ec;
  // With ec given, a directory that cannot be opened yields no entries, and the built objects are
  // still added.
  for (const auto& entry : std::filesystem::directory_iterator(samples_dir, ec)) {
    if (entry.path().extension() == ".3do") {
      AddObject(seeds, "sample-" + entry.path().filename().string(),
                ReadFile(entry.path().string()));
    }
  }
  AddObject(seeds, "n1-all-kinds.3do", N1Object({}));
  // One object per kind, so that an input reaches a single flavor without the others around it.
  for (int n = 1; n <= 17; ++n) {
    AddObject(seeds, "n1-f" + std::to_string(n) + ".3do", N1Object({n}));
  }
  // N2 and GP objects of random sections, as the readers' own robustness
  // tests make them; the ones that convert are kept.
  std::mt19937 rng(4711);
  namespace gpf = formats::gp;
  namespace n2f = formats::n2;
  constexpr std::string_view kN2Tags[] = {n2f::kPrep.name, n2f::kStrn.name, n2f::kPrim.name};
  constexpr std::string_view kGPTags[] = {gpf::kNorm.name, gpf::kXyzs.name, gpf::kPlan.name,
                                          gpf::kStrn.name, gpf::kPrim.name, gpf::kHand.name};
  std::vector<std::int32_t> n2_codes, gp_codes = {2074, 2083};
  for (std::int32_t code = 0; code <= 23; ++code)
    n2_codes.push_back(code);
  for (std::int32_t code = 0; code <= 34; ++code)
    gp_codes.push_back(code);
  for (std::int32_t code = 2075; code <= 2082; ++code)
    gp_codes.push_back(code);
  int n2 = 0, gp = 0;
  // Even rounds try N2 and odd ones GP, at most 2000 tries each; the loop ends early once both
  // have 24.
  for (int i = 0; i < 4000 && (n2 < 24 || gp < 24); ++i) {
    const bool is_n2 = i % 2 == 0;
    if ((is_n2 ? n2 : gp) >= 24) continue;
    const auto bytes =
        is_n2 ? testing_support::RandomTaggedFile(rng, formats::n2::kMagic, kN2Tags, n2_codes, 5)
              : testing_support::RandomTaggedFile(rng, formats::gp::kMagic, kGPTags, gp_codes, 4);
    if (testing_support::ConvertBytes(bytes).stop) continue;
    // A reference, so made++ in the name counts up the right variant: the first N2 object kept is
    // n2-random-0.3do.
    int& made = is_n2 ? n2 : gp;
    AddObject(seeds,
              std::string(is_n2 ? "n2" : "gp") + "-random-" + std::to_string(made++) + ".3do",
              bytes);
  }
}

}  // namespace fuzz_seeds
