// GP objects for the benchmarks: the header, then every section in its
// order (NORM, XYZS, PLAN tables of four-long entries, STRN names, PRIM
// flavors of every kind, HAND longs).
#include <cstdlib>
#include <optional>
#include <string>

#include "bench/generator/objects.hpp"
#include "bench/generator/random.hpp"
#include "binary/binary_writer.hpp"
#include "formats/gp_records.hpp"
#include "formats/record_walker.hpp"

namespace bench {
namespace {

namespace gp = formats::gp;
using formats::Field;
using formats::RecordKind;

class GPBuilder {
 public:
  explicit GPBuilder(const ObjectOptions& options) : rng_(options.seed), target_(options.size) {}

  std::vector<std::uint8_t> Build() {
    out_.Reserve(static_cast<std::size_t>(target_ + 64));
    out_.WriteLong(gp::kMagic);
    out_.WriteLong(0);
    out_.WriteLong(0);
    // Tables take a quarter of the object, the handler list a thousandth.
    WriteTable(gp::kTagNorm, target_ / 20);
    WriteTable(gp::kTagXyzs, target_ / 8);
    WriteTable(gp::kTagPlan, target_ / 16);
    WriteStrn();
    const std::int64_t hand = target_ / 1000;
    WritePrim(target_ - hand);
    WriteHand(hand);
    return std::move(out_.Bytes());
  }

 private:
  void SectionHead(std::int32_t tag, std::int64_t size) {
    out_.WriteLong(tag);
    out_.WriteLong(0);
    out_.WriteLong(static_cast<std::int32_t>(size));
  }

  void WriteTable(std::int32_t tag, std::int64_t bytes) {
    const auto entries = bytes / gp::kEntrySize;
    SectionHead(tag, entries * gp::kEntrySize);
    for (std::int64_t i = 0; i < 4 * entries; ++i)
      out_.WriteLong(rng_.Value(kLimit));
  }

  void WriteStrn() {
    std::string block;
    for (auto names = rng_.Between(1, 30); names > 0; --names) {
      // Names of up to 19 characters.
      block += "texture_" + std::to_string(rng_.Between(0, 99999999999LL));
      block.push_back('\0');
    }
    SectionHead(gp::kTagStrn, static_cast<std::int64_t>(block.size()) + 1);
    out_.WriteText(block);
    out_.WriteShort(0xFF);  // the end byte
    while (out_.Size() % 4 != 0)
      out_.WriteShort(' ');
  }

  void WritePrim(std::int64_t end) {
    out_.WriteLong(gp::kTagPrim);
    out_.WriteLong(0);
    out_.WriteLong(0);
    const auto base = out_.Size();
    out_.WriteLong(0);  // the limit, patched below
    std::int64_t last = 0;
    do {
      const auto& kind =
          gp::kVariant.kinds[rng_.Below(static_cast<std::uint32_t>(gp::kVariant.kinds.size()))];
      last = static_cast<std::int64_t>(out_.Size() - base);
      WriteFlavor(kind);
    } while (static_cast<std::int64_t>(out_.Size()) + 40 < end);
    const auto at = out_.Size();
    out_.Seek(base);
    out_.WriteLong(static_cast<std::int32_t>(last));
    out_.Seek(at);
  }

  // The fields of one flavor as the walk over its description asks for
  // them; F05's selector is chosen first.
  struct FlavorFields {
    GPBuilder& b;
    std::optional<std::int32_t> selector;

    void Need(std::int64_t, std::int64_t) {}
    void Room(std::size_t) {}
    std::int32_t Field(const formats::FieldAt& at) {
      std::int32_t v;
      if (at.part == formats::Part::Fixed && at.index == 1 && selector) {
        v = *selector;
      } else if (at.part == formats::Part::Fixed && at.field.role == Field::Count) {
        // Now and then a negative count, which means no further longs.
        v = static_cast<std::int32_t>(b.rng_.Percent(3) ? -b.rng_.Between(1, 9)
                                                        : b.rng_.Between(0, 6));
      } else {
        v = b.rng_.Value(kLimit);
      }
      b.out_.WriteLong(v);
      return v;
    }
    bool ChainGoesOn(const formats::FieldAt&) { return false; }
    [[noreturn]] void Invalid(const RecordKind&, std::span<const std::int32_t>) { std::abort(); }
  };

  void WriteFlavor(const RecordKind& kind) {
    out_.WriteLong(kind.code);
    FlavorFields fields{*this, std::nullopt};
    if (kind.body != nullptr) {
      static constexpr std::int32_t kSelectors[8] = {1, 4, 32, 5, 8, 12, 13, 17};
      fields.selector = kSelectors[rng_.Below(8)];
    }
    formats::WalkRecord(kind, fields);
  }

  void WriteHand(std::int64_t bytes) {
    const auto longs = std::max<std::int64_t>(bytes / 4, 1);
    SectionHead(gp::kTagHand, longs * 4);
    for (std::int64_t i = 0; i < longs; ++i)
      out_.WriteLong(rng_.Value(kLimit));
  }

  static constexpr std::int32_t kLimit = 2147483000;
  Rng rng_;
  std::int64_t target_;
  toolkit::BinaryWriter out_;
};

}  // namespace

std::vector<std::uint8_t> MakeGPObject(const ObjectOptions& options) {
  return GPBuilder(options).Build();
}

}  // namespace bench
