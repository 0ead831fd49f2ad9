// N2 objects for the benchmarks, laid out as reshape writes them: header,
// PREP entries, STRN names with their end byte and blanks, PRIM with the
// last-flavor long and the flavors back to back, blanks up to a multiple of
// 4. Flavors refer only to flavors before them.
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "bench/generator/objects.hpp"
#include "bench/generator/random.hpp"
#include "binary/binary_writer.hpp"
#include "formats/n2_records.hpp"
#include "formats/record_walker.hpp"

namespace bench {
namespace {

namespace n2 = formats::n2;
using formats::Field;
using formats::RecordKind;

class N2Builder {
 public:
  explicit N2Builder(const ObjectOptions& options) : rng_(options.seed), target_(options.size) {}

  std::vector<std::uint8_t> Build() {
    out_.Reserve(static_cast<std::size_t>(target_ + 64));
    out_.WriteLong(n2::kMagic);
    out_.WriteLong(0);
    out_.WriteLong(0);  // total size, patched at the end
    WritePrep();
    WriteStrn();
    WritePrim();
    while (out_.Size() % 4 != 0)
      out_.WriteShort(n2::kPad);
    out_.Seek(8);
    out_.WriteLong(static_cast<std::int32_t>(out_.Size() - 12));
    return std::move(out_.Bytes());
  }

 private:
  void WritePrep() {
    const auto entries = target_ / 5 / n2::kVertexEntrySize;  // a fifth of the object
    out_.WriteLong(n2::kTagPrep);
    out_.WriteLong(0);
    out_.WriteLong(static_cast<std::int32_t>(entries * n2::kVertexEntrySize));
    for (std::int64_t i = 0; i < 4 * entries; ++i)
      out_.WriteLong(rng_.Value(kLimit));
  }

  void WriteStrn() {
    const auto names = rng_.Between(1, 24);
    out_.WriteLong(n2::kTagStrn);
    out_.WriteLong(0);
    const auto length_at = out_.Size();
    out_.WriteLong(0);
    std::int64_t length = 1;
    for (std::int64_t i = 0; i < names; ++i) {
      const std::string name = (i % 2 == 0 ? "road" : "tree") + std::to_string(100 + i);
      out_.WriteText(name);
      out_.WriteShort(0);
      length += static_cast<std::int64_t>(name.size()) + 1;
    }
    out_.WriteShort(n2::kStrnEnd);
    while (out_.Size() % 4 != 0)
      out_.WriteShort(n2::kPad);
    Patch(length_at, length);
  }

  void WritePrim() {
    out_.WriteLong(n2::kTagPrim);
    out_.WriteLong(0);
    const auto length_at = out_.Size();
    out_.WriteLong(0);
    base_ = out_.Size();
    out_.WriteLong(0);  // last flavor, patched below
    // Weights of F01..F21; the kinds without a body are rare.
    static constexpr unsigned kWeights[21] = {1, 8, 5, 6, 6, 5, 5, 5, 5, 5, 5,
                                              6, 5, 5, 5, 6, 6, 1, 1, 1, 5};
    std::int64_t last = 0;
    do {
      const auto n = static_cast<std::int32_t>(PickWeighted(rng_, kWeights)) + 1;
      last = static_cast<std::int64_t>(out_.Size() - base_);
      WriteFlavor(*n2::FlavorByCode(n));
      ids_.push_back(static_cast<std::int32_t>(last));
    } while (static_cast<std::int64_t>(out_.Size()) + 40 < target_);
    Patch(base_, last);
    Patch(length_at, static_cast<std::int64_t>(out_.Size() - base_));
  }

  // The fields of one flavor as the walk over its description asks for
  // them. F02's a and count and F05's mode and k are chosen first, as the
  // fields after them depend on them.
  struct FlavorFields {
    N2Builder& b;
    std::array<std::optional<std::int32_t>, 3> chosen{};

    void Need(std::int64_t, std::int64_t) {}
    void Room(std::size_t) {}
    std::int32_t Field(const formats::FieldAt& at) {
      if (at.part == formats::Part::Fixed && at.index < 3 && chosen[at.slot]) {
        const std::int32_t v = *chosen[at.slot];
        if (at.field.role == Field::Int) {
          b.out_.WriteInt(static_cast<std::int16_t>(v));
        } else {
          b.out_.WriteLong(v);
        }
        return v;
      }
      if (at.part == formats::Part::Fixed && at.field.role == Field::Count) {
        const auto count = static_cast<std::int32_t>(b.rng_.Between(0, 6));
        b.out_.WriteLong(count);
        return count;
      }
      b.WriteField(at.field.role);
      return 0;
    }
    bool ChainGoesOn(const formats::FieldAt&) { return false; }
    [[noreturn]] void Invalid(const RecordKind&, std::span<const std::int32_t>) { std::abort(); }
  };

  void WriteFlavor(const RecordKind& kind) {
    out_.WriteLong(kind.code);
    out_.WriteShort(0);  // head byte
    FlavorFields fields{*this};
    if (kind.code == 2) {
      fields.chosen[0] = static_cast<std::int32_t>(rng_.Between(0, 3));
      fields.chosen[2] = static_cast<std::int32_t>(rng_.Between(0, 5));
    } else if (kind.code == 5) {
      static constexpr std::int16_t kModes[4] = {0, 1, 4, 5};
      const std::int16_t mode = kModes[rng_.Below(4)];
      fields.chosen[1] = mode;
      fields.chosen[2] = static_cast<std::int16_t>(mode == 0 ? rng_.Between(0, 6) : rng_.Int16());
    }
    formats::WalkRecord(kind, fields);
  }

  void WriteField(Field role) {
    switch (role) {
      case Field::Int:
        out_.WriteInt(rng_.Int16());
        return;
      case Field::Ref:
        out_.WriteLong(Ref());
        return;
      default:
        out_.WriteLong(rng_.Value(kLimit));
        return;
    }
  }
  // An earlier flavor (mostly a recent one), or now and then nothing (0, -1).
  std::int32_t Ref() {
    if (ids_.empty() || rng_.Percent(6)) return rng_.Percent(50) ? 0 : -1;
    const auto n = static_cast<std::uint32_t>(ids_.size());
    const std::uint32_t back = rng_.Percent(70) ? rng_.Below(std::min(n, 32u)) : rng_.Below(n);
    return ids_[n - 1 - back];
  }
  void Patch(std::size_t at, std::int64_t v) {
    const auto end = out_.Size();
    out_.Seek(at);
    out_.WriteLong(static_cast<std::int32_t>(v));
    out_.Seek(end);
  }

  static constexpr std::int32_t kLimit = 2147483000;
  Rng rng_;
  std::int64_t target_;
  toolkit::BinaryWriter out_;
  std::size_t base_ = 0;
  std::vector<std::int32_t> ids_;
};

}  // namespace

std::vector<std::uint8_t> MakeN2Object(const ObjectOptions& options) {
  return N2Builder(options).Build();
}

}  // namespace bench
