#include "rescale/trk_walk.hpp"

#include <array>
#include <string>
#include <string_view>

#include "fields/number_format.hpp"
#include "scaling/scaling.hpp"
#include "stop/fatal.hpp"

namespace rescale {
namespace {

constexpr TrkField K = TrkField::Kept;
constexpr TrkField S = TrkField::Shrink;
constexpr TrkField E = TrkField::Elevation;
constexpr TrkField U = TrkField::ShrinkUnlessUnset;

// The layout of a TRK file, record by record: what happens to each long.
constexpr std::array kHeader{K, K, S, K, K, K, K, S, S, S, S, S, S, S, S, S, S};
constexpr int kSectionsPerSegment = 3;  // A
constexpr int kSegmentCount = 4;        // C
constexpr int kSurfaceBytes = 5;        // D
constexpr std::array kSection{E, E, E, E, E, E, S, U};
constexpr std::array kSurface{S, S, K};
// A segment record: its kind first, then fields that depend on the kind,
// then six kept longs and the wall count.
constexpr std::array kSegmentHead{K, S, S, K};
constexpr std::array kSegmentKind1{K, K};
constexpr std::array kSegmentKind2{S, S};
constexpr std::array kSegmentTail{K, K, K, K, K, K, K};
constexpr std::array kWall{K, S, S, K, K};

class Walk {
 public:
  // `out` null: only check that every record lies inside the file.
  Walk(std::span<const std::uint8_t> in, std::vector<std::uint8_t>* out, TrkFactors factors,
       std::string_view name)
      : in_(in), out_(out), shrink_(factors.shrink), elevation_(factors.elevation), name_(name) {}

  void Run() {
    Fields(kHeader, "header");
    const std::int64_t a = LongAt(4 * kSectionsPerSegment);
    const std::int64_t c = LongAt(4 * kSegmentCount);
    const std::int32_t d = LongAt(4 * kSurfaceBytes);
    Repeat(c, std::array{K}, "segment table");
    Repeat(a * c, kSection, "section record");
    Repeat(d / 12, kSurface, "surface record");
    for (std::int64_t i = 0; i < c; ++i)
      Segment();
  }

 private:
  void Segment() {
    const std::int64_t start = pos_;
    Fields(kSegmentHead, "segment record", start);
    const std::int32_t kind = LongAt(start);
    if (kind == 2) Fields(kSegmentKind2, "segment record", start);
    if (kind == 1) Fields(kSegmentKind1, "segment record", start);
    Fields(kSegmentTail, "segment record", start);
    const std::int32_t walls = LongAt(pos_ - 4);
    Repeat(walls, kWall, "wall record");
  }

  // `count` records of one layout; a count of zero or less is an empty run.
  template <std::size_t N>
  void Repeat(std::int64_t count, const std::array<TrkField, N>& record, std::string_view part) {
    if (count <= 0) return;
    const std::int64_t size = 4 * static_cast<std::int64_t>(N);
    const std::int64_t fit = (static_cast<std::int64_t>(in_.size()) - pos_) / size;
    if (count > fit) Truncated(part, pos_ + fit * size);
    for (std::int64_t i = 0; i < count; ++i)
      Fields(record, part);
  }

  // The fields of one record at the current position; `start` is where the
  // record began, for the message when it runs past the end.
  void Fields(std::span<const TrkField> fields, std::string_view part, std::int64_t start = -1) {
    if (start < 0) start = pos_;
    if (pos_ + 4 * static_cast<std::int64_t>(fields.size()) >
        static_cast<std::int64_t>(in_.size())) {
      Truncated(part, start);
    }
    for (const TrkField field : fields) {
      if (out_ != nullptr) Apply(field);
      pos_ += 4;
    }
  }

  void Apply(TrkField field) {
    if (field == TrkField::Kept) return;
    const std::int32_t v = LongAt(pos_);
    if (field == TrkField::ShrinkUnlessUnset && v == kTrkUnset) return;
    const auto scaled =
        toolkit::ScaleOrStop(field == TrkField::Elevation ? elevation_ : shrink_, v, pos_, name_);
    const auto u = static_cast<std::uint32_t>(scaled);
    auto* p = out_->data() + pos_;
    for (int i = 0; i < 4; ++i)
      p[i] = static_cast<std::uint8_t>(u >> (8 * i));
  }

  std::int32_t LongAt(std::int64_t offset) const {
    const auto* p = in_.data() + offset;
    return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
  }

  [[noreturn]] static void Truncated(std::string_view part, std::int64_t offset) {
    std::string message = "Unexpected end of file in TRK ";
    message += part;
    message += " at ";
    toolkit::AppendNumber(message, offset, 0);
    toolkit::StopRun(std::move(message));
  }

  std::span<const std::uint8_t> in_;
  std::vector<std::uint8_t>* out_;
  toolkit::ExactFactor shrink_;
  toolkit::ExactFactor elevation_;
  std::string_view name_;
  std::int64_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> RescaleTrk(std::span<const std::uint8_t> trk, TrkFactors factors,
                                     std::string_view name) {
  // The whole layout is checked before a single field is scaled.
  Walk(trk, nullptr, factors, name).Run();
  std::vector<std::uint8_t> out(trk.begin(), trk.end());
  Walk(trk, &out, factors, name).Run();
  return out;
}

}  // namespace rescale
