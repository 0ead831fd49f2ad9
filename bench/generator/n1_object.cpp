// N1 objects for the benchmarks.
//
// The object is planned first with symbolic references (the n-th V01 vertex,
// the n-th empty record, the n-th flavor) and laid out afterwards, when the
// size of the vertex area is known: zero long, V01 records, empty records,
// V02 records, then the flavors. Vertices are numbered in the order in which
// the flavors first name them, which is the order of unshape's vertex.def,
// so reshape puts every record back where it was.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "bench/generator/objects.hpp"
#include "bench/generator/random.hpp"
#include "binary/binary_writer.hpp"
#include "formats/n1_records.hpp"
#include "formats/record_walker.hpp"

namespace bench {
namespace {

namespace n1 = formats::n1;
using formats::Field;
using formats::RecordKind;
using formats::VertexUse;

// A field of a planned flavor: a value as it stands, or a record named by
// its place in its group.
struct Item {
  enum class Target : std::uint8_t { Literal, V01, V02, Empty, Flavor };
  Target target;
  std::int32_t value;
};

struct PlannedFlavor {
  const RecordKind* kind;
  std::size_t first_item;
  std::size_t items;
};

struct Vertex {
  std::array<std::int32_t, 3> xyz;
  std::int16_t a = 0, b = 0;  // V02 only
};

class Planner {
 public:
  Planner(const ObjectOptions& options, N1Shape shape)
      : rng_(options.seed),
        target_(options.size),
        track_(shape == N1Shape::Track),
        limit_(track_ ? 1000000000 : 2147483000) {}

  std::vector<std::uint8_t> Build();

 private:
  // Bytes of the file as planned so far.
  std::int64_t Size() const {
    return n1::kHeaderFixedSize + n1::kNameSize * static_cast<std::int64_t>(names_.size()) + 4 +
           20 * static_cast<std::int64_t>(v01_.size() + v02_.size()) +
           4 * static_cast<std::int64_t>(empties_) + flavor_bytes_;
  }

  void Header() {
    for (auto& count : counts_) {
      count = static_cast<std::int32_t>(rng_.Between(0, 3));
      for (std::int32_t i = 0; i < count; ++i) {
        const auto n = static_cast<unsigned>(names_.size());
        // Names of 7 and of the full 8 characters.
        names_.push_back((n % 3 == 0 ? "texr" : "tex") + std::to_string(1000 + n));
      }
    }
  }

  Item Literal(std::int32_t v) { return {Item::Target::Literal, v}; }
  Vertex NewVertex(bool v02) {
    Vertex v{{rng_.Value(limit_), rng_.Value(limit_), rng_.Value(limit_)}};
    if (v02) {
      // The two ints share one long; Int16 leaves out -32768, so that long
      // never reads as a flavor code (0x80000000..0x80000011).
      v.a = rng_.Int16();
      v.b = rng_.Int16();
    }
    return v;
  }
  // A vertex of a polygon: mostly a new one, often one of the recent ones
  // (neighbouring polygons share their corners).
  Item VertexRef(bool v02) {
    auto& group = v02 ? v02_ : v01_;
    const auto target = v02 ? Item::Target::V02 : Item::Target::V01;
    if (group.empty() || rng_.Percent(60)) {
      group.push_back(NewVertex(v02));
      return {target, static_cast<std::int32_t>(group.size() - 1)};
    }
    const auto recent = std::min<std::size_t>(group.size(), 64);
    return {target, static_cast<std::int32_t>(group.size() - 1 -
                                              rng_.Below(static_cast<std::uint32_t>(recent)))};
  }
  // A reference to an earlier flavor, or now and then to nothing (0, -1).
  Item FlavorRef() {
    if (flavors_.empty() || rng_.Percent(6)) return Literal(rng_.Percent(50) ? 0 : -1);
    const auto n = static_cast<std::uint32_t>(flavors_.size());
    const std::uint32_t back = rng_.Percent(70) ? rng_.Below(std::min(n, 32u)) : rng_.Below(n);
    return {Item::Target::Flavor, static_cast<std::int32_t>(n - 1 - back)};
  }
  // An F11 entry: an empty record (new or already named) or an earlier flavor.
  Item ListEntry() {
    const unsigned r = rng_.Below(100);
    if (r < 50 || (empties_ == 0 && flavors_.empty())) {
      return {Item::Target::Empty, static_cast<std::int32_t>(empties_++)};
    }
    if (r < 70 && empties_ > 0) {
      return {Item::Target::Empty, static_cast<std::int32_t>(rng_.Below(empties_))};
    }
    if (flavors_.empty()) return {Item::Target::Empty, static_cast<std::int32_t>(empties_++)};
    return FlavorRef();
  }

  std::int32_t CountFor(const RecordKind& kind) {
    switch (kind.tail.vertex_use) {
      case VertexUse::V01:
      case VertexUse::V02:
        return static_cast<std::int32_t>(rng_.Between(2, 5));  // polygons of 3 to 6 corners
      case VertexUse::Empty:
        return rng_.Percent(10) ? 0 : static_cast<std::int32_t>(rng_.Between(1, 8));
      case VertexUse::None:
        break;
    }
    return static_cast<std::int32_t>(rng_.Between(0, 6));
  }

  Item FieldItem(Field role, VertexUse use) {
    if (role != Field::Ref) return Literal(rng_.Value(limit_));
    switch (use) {
      case VertexUse::V01:
        return VertexRef(false);
      case VertexUse::V02:
        return VertexRef(true);
      case VertexUse::Empty:
        return ListEntry();
      case VertexUse::None:
        break;
    }
    return FlavorRef();
  }

  void Add(const RecordKind& kind, const std::vector<Item>& fields) {
    flavors_.push_back({&kind, items_.size(), fields.size()});
    items_.insert(items_.end(), fields.begin(), fields.end());
    flavor_bytes_ += 4 + 4 * static_cast<std::int64_t>(fields.size());
  }

  // The fields of one flavor as the walk over its description asks for them.
  struct FlavorPlan {
    Planner& p;
    const RecordKind& kind;
    std::vector<Item> fields;
    std::int64_t pairs = 0;  // F13: value and reference pairs after the first reference

    void Need(std::int64_t, std::int64_t) {}
    void Room(std::size_t) {}
    std::int32_t Field(const formats::FieldAt& at) {
      if (at.part == formats::Part::Chain) {
        fields.push_back(at.slot == 0 ? p.FlavorRef() : p.Literal(p.rng_.Value(p.limit_)));
        return 0;
      }
      if (at.field.role == Field::Count) {
        const std::int32_t count = p.CountFor(kind);
        fields.push_back(p.Literal(count));
        return count;
      }
      fields.push_back(p.FieldItem(at.field.role, at.use));
      return 0;
    }
    // F13: a reference, then value and reference pairs; the next flavor's
    // code ends it.
    bool ChainGoesOn(const formats::FieldAt& at) {
      if (at.index == 1) pairs = p.rng_.Between(0, 4);
      return at.index <= 2 * pairs;
    }
    [[noreturn]] void Invalid(const RecordKind&, std::span<const std::int32_t>) { std::abort(); }
  };

  // Any flavor, walked from its description.
  void AddFlavor(const RecordKind& kind) {
    FlavorPlan plan{*this, kind, {}};
    formats::WalkRecord(kind, plan);
    Add(kind, plan.fields);
  }

  // An F11 list of earlier flavors; returns its place.
  std::int32_t AddList(std::vector<Item> entries) {
    entries.insert(entries.begin(), Literal(static_cast<std::int32_t>(entries.size())));
    Add(n1::Flavor(11), entries);
    return static_cast<std::int32_t>(flavors_.size() - 1);
  }
  // A track's root: an F16 naming the top F11 list, whose first entry is
  // the second list; both lists gather earlier flavors.
  void AddTrackRoot() {
    std::vector<Item> inner;
    for (int i = 0; i < 8; ++i)
      inner.push_back(FlavorRef());
    const auto second = AddList(inner);
    std::vector<Item> top = {{Item::Target::Flavor, second}};
    for (int i = 0; i < 5; ++i)
      top.push_back(FlavorRef());
    const auto first = AddList(top);
    std::vector<Item> root = {{Item::Target::Flavor, first}, Literal(3)};
    for (int i = 0; i < 3; ++i)
      root.push_back(FlavorRef());
    Add(n1::Flavor(16), root);
  }

  std::vector<std::uint8_t> LayOut() const;

  Rng rng_;
  std::int64_t target_;
  bool track_;
  std::int32_t limit_;
  std::array<std::int32_t, 3> counts_{};
  std::vector<std::string> names_;
  std::vector<Vertex> v01_, v02_;
  std::uint32_t empties_ = 0;
  std::vector<PlannedFlavor> flavors_;
  std::vector<Item> items_;
  std::int64_t flavor_bytes_ = 0;
};

std::vector<std::uint8_t> Planner::Build() {
  // Weights of F01..F17: polygons and lists dominate, as in real objects.
  static constexpr unsigned kWeights[17] = {24, 14, 3, 5, 3, 3, 3, 4, 3, 3, 10, 4, 4, 3, 4, 5, 5};
  Header();
  // A polygon first: with V01 vertices the zero long before them takes
  // offset 0, which no record may have (a reference 0 names nothing).
  AddFlavor(n1::Flavor(1));
  const std::int64_t reserve = track_ ? 160 : 8;
  while (Size() + reserve < target_) {
    const auto n = static_cast<std::int32_t>(PickWeighted(rng_, kWeights)) + 1;
    AddFlavor(n1::Flavor(n));
  }
  if (track_) {
    AddTrackRoot();
  } else if (flavors_.empty() || flavors_.back().kind->chain) {
    // An F13 ends at the next flavor's code: it is never the last one.
    AddFlavor(n1::Flavor(3));
  }
  return LayOut();
}

std::vector<std::uint8_t> Planner::LayOut() const {
  const std::int64_t v01_base = 4;
  const std::int64_t empty_base = v01_base + 20 * static_cast<std::int64_t>(v01_.size());
  const std::int64_t v02_base = empty_base + 4 * static_cast<std::int64_t>(empties_);
  std::vector<std::int32_t> flavor_ids;
  flavor_ids.reserve(flavors_.size());

  toolkit::BinaryWriter out;
  out.Reserve(static_cast<std::size_t>(Size()));
  out.WriteLong(0);  // record-area size, patched below
  out.WriteLong(0);  // root flavor, patched below
  for (const auto count : counts_)
    out.WriteLong(count);
  for (const auto& name : names_)
    out.WriteShortName(name);
  const auto base = static_cast<std::int64_t>(out.Size());

  out.WriteLong(0);  // the zero long before the first vertex
  for (const auto& v : v01_) {
    out.WriteLong(0);
    for (const auto c : v.xyz)
      out.WriteLong(c);
    out.WriteLong(0);
  }
  for (std::uint32_t i = 0; i < empties_; ++i)
    out.WriteLong(0);
  for (const auto& v : v02_) {
    out.WriteLong(0);
    for (const auto c : v.xyz)
      out.WriteLong(c);
    out.WriteInt(v.a);
    out.WriteInt(v.b);
  }

  std::int32_t id = 0;
  for (const auto& f : flavors_) {
    id = static_cast<std::int32_t>(static_cast<std::int64_t>(out.Size()) - base);
    flavor_ids.push_back(id);
    out.WriteLong(f.kind->code);
    for (std::size_t i = 0; i < f.items; ++i) {
      const Item& item = items_[f.first_item + i];
      std::int64_t v = item.value;
      switch (item.target) {
        case Item::Target::Literal:
          break;
        case Item::Target::V01:
          v = v01_base + 20 * v;
          break;
        case Item::Target::Empty:
          v = empty_base + 4 * v;
          break;
        case Item::Target::V02:
          v = v02_base + 20 * v;
          break;
        case Item::Target::Flavor:
          v = flavor_ids[static_cast<std::size_t>(v)];
          break;
      }
      out.WriteLong(static_cast<std::int32_t>(v));
    }
  }
  const auto area = static_cast<std::int64_t>(out.Size()) - base;
  out.Seek(0);
  out.WriteLong(static_cast<std::int32_t>(area));
  out.WriteLong(id);
  return std::move(out.Bytes());
}

}  // namespace

std::vector<std::uint8_t> MakeN1Object(const ObjectOptions& options, N1Shape shape) {
  return Planner(options, shape).Build();
}

}  // namespace bench
