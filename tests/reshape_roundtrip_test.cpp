// Round trips over seeded random objects that use every record kind:
// definition files -> reshape -> unshape -> reshape. Each object is a model
// (records, fields, and which record every reference names); the model
// gives the exact bytes reshape must write and the exact text unshape must
// give back, with the IDs of the first text (random numbers) replaced by the
// new offsets.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <unordered_set>

#include "fields/number_format.hpp"
#include "formats/n1_records.hpp"
#include "formats/n2_records.hpp"
#include "formats/record_walker.hpp"
#include "support/fixture.hpp"
#include "support/reshape_run.hpp"
#include "support/unshape_run.hpp"

namespace {

using formats::Field;
using formats::RecordKind;
using testing_support::Bytes;
using testing_support::ReshapeText;
using testing_support::UnshapeBytes;

// What a reference names: nothing (the literal 0 or -1) or a record.
struct Target {
  enum Group { Literal, V01, F00, V02, Flavor } group = Literal;
  std::size_t index = 0;
  std::int32_t literal = 0;
};

struct FieldValue {
  Field role;
  std::int32_t value = 0;  // values, counts and ints
  Target target;           // refs
};

struct Vertex {
  std::int32_t x, y, z;
  std::int16_t a, b;  // V02 only
};

struct FlavorRecord {
  const RecordKind* kind;
  std::vector<FieldValue> fields;
};

struct Object {
  int type;                              // 1 N1, 2 N2
  std::array<std::int32_t, 3> counts{};  // N1: the NUM line
  std::vector<std::string> names;
  std::vector<Vertex> v01, v02;                  // N1 vertex records
  std::size_t f00 = 0;                           // N1 empty records
  std::vector<std::array<std::int32_t, 4>> vtx;  // N2 vertex entries
  std::vector<FlavorRecord> flavors;
};

// An ID (or a new offset) per record.
struct Ids {
  std::vector<std::int32_t> v01, f00, v02, flavors;
  std::int32_t Of(const Target& t) const {
    switch (t.group) {
      case Target::V01:
        return v01[t.index];
      case Target::F00:
        return f00[t.index];
      case Target::V02:
        return v02[t.index];
      case Target::Flavor:
        return flavors[t.index];
      case Target::Literal:
        break;
    }
    return t.literal;
  }
};

// --- Random objects.

struct Generator {
  std::mt19937& rng;
  Object o;

  std::uint32_t Below(std::uint32_t n) { return rng() % n; }

  // Any long; for N1 none that the flavor scan of the reading side would
  // take for a flavor code (0x80000000 to 0x80000011).
  std::int32_t Value() {
    for (;;) {
      std::int32_t v = 0;
      switch (Below(5)) {
        case 0:
          v = static_cast<std::int32_t>(Below(200)) - 100;
          break;
        case 1:
          v = static_cast<std::int32_t>(rng());
          break;
        case 2:
          v = (Below(2) ? 1 : -1) * (1 << Below(31));
          break;
        case 3:
          v = Below(2) ? 2147483647 : -2147483647 - 1;
          break;
        default:
          v = 0;
      }
      if (o.type == 2 || !formats::n1::IsScanStop(v)) return v;
    }
  }
  std::int16_t Int() { return static_cast<std::int16_t>(rng()); }
  std::int32_t Count() {
    return Below(6) == 0 ? -static_cast<std::int32_t>(Below(3)) - 1
                         : static_cast<std::int32_t>(Below(5));
  }
  std::string Name(std::size_t max) {
    static constexpr std::string_view kChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-";
    std::string name(1 + Below(static_cast<std::uint32_t>(max)), ' ');
    for (auto& c : name)
      c = kChars[Below(kChars.size())];
    return name;
  }

  Target Literal() { return Target{Target::Literal, 0, Below(2) ? 0 : -1}; }
  // A flavor written before `self`, or `self` itself.
  Target FlavorUpTo(std::size_t self) { return Target{Target::Flavor, Below(self + 1), 0}; }

  // A reference of a fixed part, of F13 and of F16: any record before it.
  Target AnyTarget(std::size_t self) {
    const auto r = Below(10);
    if (r < 2) return Literal();
    if (o.type == 1 && r < 4) {
      if (!o.v01.empty() && r == 2) return Target{Target::V01, Below(o.v01.size()), 0};
      if (!o.v02.empty() && r == 3) return Target{Target::V02, Below(o.v02.size()), 0};
      if (o.f00 > 0) return Target{Target::F00, Below(o.f00), 0};
    }
    return FlavorUpTo(self);
  }
  // An F01 or F02 list entry: a V01 or V02 vertex, new or used before.
  Target VertexTarget(Target::Group group) {
    auto& list = group == Target::V01 ? o.v01 : o.v02;
    if (list.empty() || Below(2)) {
      Vertex v{Value(), Value(), Value(), Int(), Int()};
      if (v.b == -32768) v.b = 0;  // keeps the long of the two ints off the flavor codes
      list.push_back(v);
      return Target{group, list.size() - 1, 0};
    }
    return Target{group, Below(list.size()), 0};
  }
  // An F11 list entry: an empty record, a flavor, or nothing.
  Target EmptyTarget(std::size_t self) {
    const auto r = Below(10);
    if (r < 4) {
      if (o.f00 == 0 || r < 2) return Target{Target::F00, o.f00++, 0};
      return Target{Target::F00, Below(o.f00), 0};
    }
    return r < 8 ? FlavorUpTo(self) : Literal();
  }

  FieldValue RefTo(Target t) { return FieldValue{Field::Ref, 0, t}; }
  FieldValue Plain(Field role, std::int32_t v) { return FieldValue{role, v, {}}; }

  // The fields of one flavor as the walk over its description asks for
  // them. Fields that later ones depend on (N2 F02's a and count, F05's mode
  // and k) are chosen before the walk.
  struct FieldChooser {
    Generator& g;
    FlavorRecord f;
    std::size_t self;
    std::array<std::optional<std::int32_t>, 3> chosen{};
    std::int64_t pairs = 0;

    void Need(std::int64_t, std::int64_t) {}
    void Room(std::size_t) {}
    std::int32_t Field(const formats::FieldAt& at) {
      const formats::Field role = at.field.role;
      if (at.part == formats::Part::Fixed && at.index < 3 && chosen[at.slot]) {
        f.fields.push_back(g.Plain(role, *chosen[at.slot]));
        return *chosen[at.slot];
      }
      if (role == formats::Field::Ref) {
        f.fields.push_back(g.RefTo(TargetOf(at)));
        return 0;
      }
      const std::int32_t v = role == formats::Field::Count ? g.Count()
                             : role == formats::Field::Int ? g.Int()
                                                           : g.Value();
      f.fields.push_back(g.Plain(role, v));
      return v;
    }
    Target TargetOf(const formats::FieldAt& at) {
      if (g.o.type == 2) return g.Below(4) ? g.FlavorUpTo(self) : g.Literal();
      switch (at.use) {
        case formats::VertexUse::V01:
          return g.VertexTarget(Target::V01);
        case formats::VertexUse::V02:
          return g.VertexTarget(Target::V02);
        case formats::VertexUse::Empty:
          return g.EmptyTarget(self);
        case formats::VertexUse::None:
          break;
      }
      return g.AnyTarget(self);
    }
    // N1 F13: a reference, then value and reference pairs.
    bool ChainGoesOn(const formats::FieldAt& at) {
      if (at.index == 1) pairs = g.Below(4);
      return at.index <= 2 * pairs;
    }
    [[noreturn]] void Invalid(const RecordKind&, std::span<const std::int32_t>) { std::abort(); }
  };

  FlavorRecord N1Flavor(const RecordKind& kind, std::size_t self) {
    FieldChooser chooser{*this, FlavorRecord{&kind, {}}, self};
    formats::WalkRecord(kind, chooser);
    return chooser.f;
  }

  FlavorRecord N2Flavor(const RecordKind& kind, std::size_t self) {
    FieldChooser chooser{*this, FlavorRecord{&kind, {}}, self};
    if (kind.code == 2) {
      chooser.chosen[0] = static_cast<std::int32_t>(Below(5)) - 1;
      chooser.chosen[2] = Count();
    } else if (kind.code == 5) {
      static constexpr std::int16_t kModes[] = {0, 1, 4, 5};
      const std::int16_t mode = kModes[Below(4)];
      chooser.chosen[1] = mode;
      chooser.chosen[2] = static_cast<std::int16_t>(mode == 0 ? Below(6) - 2 : Int());
    }
    formats::WalkRecord(kind, chooser);
    return chooser.f;
  }
};

const RecordKind& KindOf(const formats::Variant& variant, std::string_view keyword) {
  return *variant.FindByKeyword(keyword);
}

// The reading side finds an N1 object's vertex records through the F01,
// F02 and F11 lists and writes them V01 first, then F00, then V02, each in
// the order it first met them; the random object follows those rules.
Object RandomN1(std::mt19937& rng) {
  Generator g{rng, Object{}};
  g.o.type = 1;
  const auto names = g.Below(5);
  for (std::uint32_t i = 0; i < names; ++i) {
    g.o.names.push_back(g.Name(8));
    ++g.o.counts[g.Below(3)];
  }
  const auto& kinds = formats::n1::kVariant.kinds;
  const auto flavors = g.Below(12);
  for (std::uint32_t i = 0; i < flavors; ++i) {
    g.o.flavors.push_back(g.N1Flavor(kinds[g.Below(kinds.size())], g.o.flavors.size()));
  }
  // Empty records lie behind the V01 vertices: without any V01 the first of
  // them would lie at offset 0, where a reference to it reads as nothing.
  if (g.o.f00 > 0 && g.o.v01.empty()) {
    FlavorRecord f{&KindOf(formats::n1::kVariant, "F01"), {}};
    f.fields = {g.Plain(Field::Value, 1), g.Plain(Field::Count, 0),
                g.RefTo(g.VertexTarget(Target::V01))};
    g.o.flavors.push_back(f);
  }
  // An F13 chain is closed by the next flavor.
  if (!g.o.flavors.empty() && g.o.flavors.back().kind->chain) {
    g.o.flavors.push_back(g.N1Flavor(KindOf(formats::n1::kVariant, "F03"), g.o.flavors.size()));
  }
  return g.o;
}

Object RandomN2(std::mt19937& rng) {
  Generator g{rng, Object{}};
  g.o.type = 2;
  for (auto n = g.Below(5); n > 0; --n)
    g.o.vtx.push_back({g.Value(), g.Value(), g.Value(), g.Value()});
  for (auto n = g.Below(4); n > 0; --n)
    g.o.names.push_back(g.Name(16));
  const auto& kinds = formats::n2::kVariant.kinds;
  const auto flavors = g.Below(12);
  for (std::uint32_t i = 0; i < flavors; ++i) {
    g.o.flavors.push_back(g.N2Flavor(kinds[g.Below(kinds.size())], g.o.flavors.size()));
  }
  return g.o;
}

// Distinct random IDs for the first text.
Ids RandomIds(const Object& o, std::mt19937& rng) {
  std::unordered_set<std::int32_t> used;
  auto fresh = [&] {
    for (;;) {
      const auto id = static_cast<std::int32_t>(1 + rng() % 3199999);
      if (used.insert(id).second) return id;
    }
  };
  Ids ids;
  for (std::size_t i = 0; i < o.v01.size(); ++i)
    ids.v01.push_back(fresh());
  for (std::size_t i = 0; i < o.f00; ++i)
    ids.f00.push_back(fresh());
  for (std::size_t i = 0; i < o.v02.size(); ++i)
    ids.v02.push_back(fresh());
  for (std::size_t i = 0; i < o.flavors.size(); ++i)
    ids.flavors.push_back(fresh());
  return ids;
}

std::int32_t BytesOf(Field role) {
  return role == Field::Int ? 2 : 4;
}

// --- Where reshape puts every record, and the bytes it writes.

Ids N1Layout(const Object& o) {
  Ids ids;
  std::int32_t pos = o.v01.empty() && o.v02.empty() ? 0 : 4;  // the leading zero long
  for (std::size_t i = 0; i < o.v01.size(); ++i, pos += 20)
    ids.v01.push_back(pos);
  for (std::size_t i = 0; i < o.f00; ++i, pos += 4)
    ids.f00.push_back(pos);
  for (std::size_t i = 0; i < o.v02.size(); ++i, pos += 20)
    ids.v02.push_back(pos);
  for (const auto& f : o.flavors) {
    ids.flavors.push_back(pos);
    pos += 4 + 4 * static_cast<std::int32_t>(f.fields.size());
  }
  return ids;
}

Ids N2Layout(const Object& o) {
  Ids ids;
  std::int32_t pos = 4;  // after the last-flavor field
  for (const auto& f : o.flavors) {
    ids.flavors.push_back(pos);
    pos += 5;
    for (const auto& field : f.fields)
      pos += BytesOf(field.role);
  }
  return ids;
}

void PutFields(Bytes& b, const FlavorRecord& f, const Ids& at) {
  for (const auto& field : f.fields) {
    if (field.role == Field::Ref) {
      b.L(at.Of(field.target));
    } else if (field.role == Field::Int) {
      b.I(field.value);
    } else {
      b.L(field.value);
    }
  }
}

std::vector<std::uint8_t> N1Bytes(const Object& o, const Ids& at) {
  Bytes area;
  if (!o.v01.empty() || !o.v02.empty()) area.L(0);
  for (const auto& v : o.v01)
    area.Ls({0, v.x, v.y, v.z, 0});
  for (std::size_t i = 0; i < o.f00; ++i)
    area.L(0);
  for (const auto& v : o.v02)
    area.Ls({0, v.x, v.y, v.z}).I(v.a).I(v.b);
  for (const auto& f : o.flavors) {
    area.L(f.kind->code);
    PutFields(area, f, at);
  }
  std::int32_t last = 0;
  for (const auto* list : {&at.v01, &at.f00, &at.v02, &at.flavors}) {
    if (!list->empty()) last = std::max(last, list->back());
  }
  Bytes b;
  b.L(static_cast<std::int64_t>(area.size())).L(last);
  for (auto c : o.counts)
    b.L(c);
  for (const auto& name : o.names)
    b.Name8(name);
  b.Text(std::string(area.bytes().begin(), area.bytes().end()));
  return b.bytes();
}

std::vector<std::uint8_t> N2Bytes(const Object& o, const Ids& at) {
  Bytes b;
  b.L(0x33444F33).L(0).L(0);
  if (!o.vtx.empty()) {
    b.Tag("PREP").L(0).L(16 * static_cast<std::int64_t>(o.vtx.size()));
    for (const auto& e : o.vtx)
      b.Ls({e[0], e[1], e[2], e[3]});
  }
  if (!o.names.empty()) {
    std::string names;
    for (const auto& n : o.names)
      names += n + '\0';
    b.Tag("STRN").L(0).L(static_cast<std::int64_t>(names.size()) + 1).Text(names).B(0xFF);
    while ((names.size() + 1) % 4 != 0) {
      b.B(' ');
      names += ' ';
    }
  }
  Bytes prim;
  for (const auto& f : o.flavors) {
    prim.L(f.kind->code).B(0);
    PutFields(prim, f, at);
  }
  b.Tag("PRIM").L(0).L(4 + static_cast<std::int64_t>(prim.size()));
  b.L(at.flavors.empty() ? 0 : at.flavors.back());
  b.Text(std::string(prim.bytes().begin(), prim.bytes().end()));
  while (b.size() % 4 != 0)
    b.B(' ');
  b.PatchL(8, static_cast<std::int64_t>(b.size()) - 12);
  return b.bytes();
}

// --- The definition text, in unshape's own layout.

struct Text {
  std::string flavor;
  std::string vertex;
};

void EndLine(std::string& s) {
  s += "\r\n";
}

void FlavorLines(std::string& s, const Object& o, const Ids& ids) {
  for (std::size_t i = 0; i < o.flavors.size(); ++i) {
    const auto& f = o.flavors[i];
    s.append(f.kind->keyword).push_back(' ');
    toolkit::AppendField(s, ids.flavors[i], 6);
    for (const auto& field : f.fields) {
      toolkit::AppendField(s, field.role == Field::Ref ? ids.Of(field.target) : field.value, 12);
    }
    EndLine(s);
  }
}

void FilLines(std::string& s, const Object& o) {
  for (const auto& name : o.names) {
    s += "FIL ";
    toolkit::AppendPadded(s, name, 8);
    EndLine(s);
  }
}

Text N1Text(const Object& o, const Ids& ids) {
  Text t{testing_support::FlavorBanner(), testing_support::VertexBanner(1)};
  t.flavor += "NUM ";
  for (auto c : o.counts)
    toolkit::AppendField(t.flavor, c, 3);
  EndLine(t.flavor);
  FilLines(t.flavor, o);
  FlavorLines(t.flavor, o, ids);
  auto vertex = [&](const char* keyword, std::int32_t id, const Vertex* v, bool ints) {
    t.vertex += keyword;
    toolkit::AppendField(t.vertex, id, 6);
    if (v != nullptr) {
      for (auto c : {v->x, v->y, v->z})
        toolkit::AppendField(t.vertex, c, 12);
      if (ints) {
        toolkit::AppendField(t.vertex, v->a, 12);
        toolkit::AppendField(t.vertex, v->b, 12);
      }
    }
    EndLine(t.vertex);
  };
  for (std::size_t i = 0; i < o.v01.size(); ++i)
    vertex("V01 ", ids.v01[i], &o.v01[i], false);
  for (std::size_t i = 0; i < o.f00; ++i)
    vertex("F00 ", ids.f00[i], nullptr, false);
  for (std::size_t i = 0; i < o.v02.size(); ++i)
    vertex("V02 ", ids.v02[i], &o.v02[i], true);
  return t;
}

Text N2Text(const Object& o, const Ids& ids) {
  Text t{testing_support::FlavorBanner(), testing_support::VertexBanner(2)};
  FilLines(t.flavor, o);
  FlavorLines(t.flavor, o, ids);
  for (const auto& e : o.vtx) {
    t.vertex += "VTX";
    toolkit::AppendField(t.vertex, e[0], 6);
    for (int i = 1; i < 4; ++i)
      toolkit::AppendField(t.vertex, e[i], 12);
    EndLine(t.vertex);
  }
  return t;
}

void NoteKinds(std::set<std::string>& seen, const Object& o) {
  for (const auto& f : o.flavors)
    seen.insert(std::string(f.kind->keyword));
  if (!o.v01.empty()) seen.insert("V01");
  if (!o.v02.empty()) seen.insert("V02");
  if (o.f00 > 0) seen.insert("F00");
}

// One variant's description for the round trip: a random object, where
// reshape puts its records, its text under given IDs, and its bytes.
struct VariantModel {
  Object (*random)(std::mt19937&);
  Ids (*layout)(const Object&);
  Text (*text)(const Object&, const Ids&);
  std::vector<std::uint8_t> (*bytes)(const Object&, const Ids&);
};

// Definition files under random IDs -> reshape (the bytes the model gives)
// -> unshape (the model's text under the new IDs) -> reshape (the same bytes
// again), for `rounds` random objects. Returns the kinds that were used.
std::set<std::string> CheckRoundTrips(const VariantModel& model, std::uint32_t seed, int rounds) {
  std::mt19937 rng(seed);
  std::set<std::string> seen;
  for (int round = 0; round < rounds; ++round) {
    const Object o = model.random(rng);
    NoteKinds(seen, o);
    const Ids at = model.layout(o);
    const Text input = model.text(o, RandomIds(o, rng));
    const auto first = ReshapeText(input.flavor, input.vertex);
    EXPECT_FALSE(first.stop) << round << ": " << first.stop->message() << " "
                             << first.stop->where().Text() << "\n"
                             << input.flavor << input.vertex;
    if (first.stop) break;
    EXPECT_EQ(first.bytes, model.bytes(o, at)) << round << "\n" << input.flavor << input.vertex;

    const auto text = UnshapeBytes(first.bytes);
    EXPECT_FALSE(text.stop) << round << ": " << text.stop->message();
    if (text.stop) break;
    // What reshape writes fits its header and names every file as one word.
    EXPECT_EQ(text.warnings, std::vector<std::string>{}) << round << "\n" << input.flavor;
    const Text expected = model.text(o, at);
    EXPECT_EQ(text.flavor, expected.flavor) << round;
    EXPECT_EQ(text.vertex, expected.vertex) << round;

    const auto second = ReshapeText(text.flavor, text.vertex);
    EXPECT_FALSE(second.stop) << round << ": " << second.stop->message();
    if (second.stop) break;
    EXPECT_EQ(second.bytes, first.bytes) << round;
  }
  return seen;
}

TEST(ReshapeRoundTrip, N1ObjectsOfEveryKind) {
  const auto seen = CheckRoundTrips({RandomN1, N1Layout, N1Text, N1Bytes}, 4711, 300);
  EXPECT_EQ(seen.size(), 20u);  // F01 to F17, V01, V02, F00
}

TEST(ReshapeRoundTrip, N2ObjectsOfEveryKind) {
  const auto seen = CheckRoundTrips({RandomN2, N2Layout, N2Text, N2Bytes}, 1147, 300);
  EXPECT_EQ(seen.size(), 21u);  // F01 to F21
}

}  // namespace
