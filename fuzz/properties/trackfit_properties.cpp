/*
 * Runs the track and object rescaling in memory on fuzz input and returns a sentence about the
 * first property that broke, or an empty string. The input is split into two factors and a file,
 * and the file is converted with those factors and again with factors of 1. The outcomes are then
 * held against each other, against size bounds and, for an N1 object, against unshape followed by
 * reshape. Conversions run inside Attempt or Record, which turn a fatal stop into a value and
 * another std::exception into a failure text, so callers look at the failure first.
 */
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "binary/binary_reader.hpp"
#include "binary/binary_writer.hpp"
#include "console/screen.hpp"
#include "console/steps.hpp"
#include "fuzz/properties/bounds.hpp"
#include "fuzz/properties/properties.hpp"
#include "ids/id_table.hpp"
#include "readers/n1_reader.hpp"
#include "rescale/marked_lists.hpp"
#include "rescale/object_round_trip.hpp"
#include "rescale/scaled_object.hpp"
#include "rescale/trk_walk.hpp"
#include "reshape/driver.hpp"
#include "scaling/scaling.hpp"
#include "stop/fatal.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"
#include "unshape/driver.hpp"

namespace fuzzing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The low byte comes first: 0x00 0x18 is 6144, and 6144 / 4096 gives 1.5. The cast to 16 bits
// makes the number signed, so 0x00 0xF0 is -4096 and gives -1.
float Factor(std::uint8_t lo, std::uint8_t hi) {
  const auto v = static_cast<std::int16_t>(lo | hi << 8);
  if (v == std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(v) / 4096.0f;
}

// The caller must see to it that at + 4 does not pass the end of b. The top byte is made unsigned
// before its shift, since a byte of 0x80 or more would otherwise be shifted into the sign of an
// int.
std::int32_t LongAt(const Bytes& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                   static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// One run of something that may stop: the stop's message, or nothing.
struct Outcome {
  // Also set when failure is, so a caller has to test failure before it takes this for a fatal
  // stop.
  bool stopped = false;
  std::string message;
  std::string failure;  // an exception other than a fatal stop
};

// Body hands its results out through what it captures; after a stop they hold whatever was
// assigned before it. `what` only opens the failure text.
template <typename Body>
Outcome Attempt(const char* what, Body&& body) {
  try {
    body();
  } catch (const toolkit::FatalStop& stop) {
    return {true, stop.message(), {}};
  } catch (const std::exception& e) {
    return {true,
            {},
            std::string(what) + " ended with an exception other than a fatal stop: " + e.what()};
  }
  return {};
}

// out is assigned only when the walk returns, so a stop leaves it as the caller passed it.
Outcome Rescale(std::span<const std::uint8_t> trk, rescale::TrkFactors factors, Bytes& out) {
  return Attempt("the TRK walk", [&] { out = rescale::RescaleTrk(trk, factors); });
}

// PrintScaledTexts then BuildObjectFromTexts, as the program runs them.
Outcome RoundTrip(std::span<const std::uint8_t> object, rescale::Factors factors, Bytes& out,
                  std::size_t& text_size) {
  return Attempt("trackfit's round trip", [&] {
    toolkit::NoSteps steps;
    const toolkit::BinaryReader in(object);
    const std::int32_t record_base = readers::N1RecordBase(in.Size(), in.LongAt(0));
    // The marks are searched in the object as it came, before any text is printed, and the writing
    // half gets them beside the texts.
    const auto marked = rescale::SearchF11(object, record_base);
    const auto texts = rescale::PrintScaledTexts(steps, object, "track.3do", factors);
    // Set between the two halves, so the size is known even when the writing half stops. When the
    // reading half stops, the caller's 0 stays.
    text_size = texts.flavor.size() + texts.vertex.size();
    auto table = ids::IdTable::InMemory();
    out = rescale::BuildObjectFromTexts(steps, texts, "track.3do", table, marked, factors.shrink);
  });
}

// unshape then reshape, in memory.
Outcome UnshapeReshape(std::span<const std::uint8_t> object, Bytes& out) {
  return Attempt("unshape then reshape", [&] {
    toolkit::Screen screen(toolkit::Screen::Mode::Log);
    toolkit::TextWriter flavor, vertex;
    readers::Convert(screen, object, "track.3do", flavor, vertex);
    toolkit::TextReader f("flavor.def", "FLAVOR.TXT", flavor.Text());
    toolkit::TextReader v("vertex.def", "VERTEX.TXT", vertex.Text());
    auto table = ids::IdTable::InMemory();
    toolkit::BinaryWriter writer;
    reshape::Build(screen, f, v, table, writer);
    out = writer.Bytes();
  });
}

// The steps a build reports, as "b0 d b1 d b2": a stop leaves its step begun.
class StepLog final : public toolkit::StepEvents {
 public:
  // The leading blank lets the log be put straight behind a word in a message. Progress leaves no
  // trace in the log, so two builds may report it differently and still agree.
  void Begin(int step) override { log_ += " b" + std::to_string(step); }
  void Progress(std::int64_t, std::int64_t) override {}
  void Done() override { log_ += " d"; }
  const std::string& log() const { return log_; }

 private:
  std::string log_;
};

// One way of rebuilding: what it wrote and reported, or its stop.
struct Build {
  Bytes object;
  std::string kept;
  std::string steps;
  std::optional<toolkit::FatalStop> stop;
  std::string failure;
};

// Body fills the build in place, so a line stored in `kept` before a stop is still there after it.
// The log is copied after the try block, which keeps the steps of a stopped build too.
template <typename Body>
Build Record(const char* what, Body&& body) {
  Build build;
  StepLog steps;
  try {
    body(steps, build);
  } catch (const toolkit::FatalStop& stop) {
    build.stop = stop;
  } catch (const std::exception& e) {
    build.failure =
        std::string(what) + " ended with an exception other than a fatal stop: " + e.what();
  }
  build.steps = steps.log();
  return build;
}

// Covers the stop only; CompareTrackfitBuilds has returned any failure before it calls this.
std::string Describe(const Build& b) {
  if (!b.stop) return "no stop";
  std::string text = b.stop->message() + " (" + b.stop->where().Text() + ")";
  for (const auto& line : b.stop->lines())
    text += " / " + line;
  return text;
}

}  // namespace

std::string CompareTrackfitBuilds(Input object, float shrink, float elevation) {
  const std::string name = "track.3do";
  const rescale::Factors factors{shrink, elevation};
  const toolkit::BinaryReader in(object);
  const auto marked = rescale::SearchF11(object, readers::N1RecordBase(in.Size(), in.LongAt(0)));
  const Build text = Record("the text", [&](toolkit::StepEvents& steps, Build& b) {
    auto texts = rescale::PrintScaledTexts(steps, object, name, factors);
    // Must come before the build, because the texts are moved into it.
    b.kept = rescale::KeptWithoutRescaling(texts.flavor);
    auto table = ids::IdTable::InMemory();
    b.object = rescale::BuildObjectFromTexts(steps, std::move(texts), name, table, marked, shrink);
  });
  const Build model = Record("the model's build", [&](toolkit::StepEvents& steps, Build& b) {
    const auto scaled = rescale::ReadScaledObject(steps, object, name, factors);
    b.kept = rescale::KeptWithoutRescaling(scaled);
    auto table = ids::IdTable::InMemory();
    const rescale::BuildInput input{name, factors, marked};
    b.object = rescale::BuildScaledObject(steps, scaled, input, table);
  });
  if (!text.failure.empty()) return text.failure;
  if (!model.failure.empty()) return model.failure;
  // Compared before the stops: two builds that stop alike but in different steps differ here, and
  // the message then names both stops.
  if (model.steps != text.steps) {
    return "the model's build's steps" + model.steps + " are not the text's" + text.steps +
           " (model: " + Describe(model) + "; text: " + Describe(text) + ")";
  }
  // The first test comes first for a reason: once both sides agree on having a stop, text.stop can
  // be dereferenced whenever model.stop holds one.
  if (model.stop.has_value() != text.stop.has_value() ||
      (model.stop &&
       (model.stop->kind() != text.stop->kind() || model.stop->message() != text.stop->message() ||
        model.stop->where().Text() != text.stop->where().Text() ||
        model.stop->lines() != text.stop->lines()))) {
    return "the model's build stopped with " + Describe(model) + ", the text with " +
           Describe(text);
  }
  // Both builds stopped in the same way here, so there are no finished objects to compare.
  if (text.stop) return {};
  if (model.kept != text.kept) {
    return "the model's build's line \"" + model.kept + "\" is not the text's \"" + text.kept +
           "\"";
  }
  if (model.object != text.object) {
    // Ends at the first unequal byte, or at the shorter length when one object is the beginning of
    // the other: 12 and 16 bytes with the same first 12 give 12.
    std::size_t at = 0;
    while (at < model.object.size() && at < text.object.size() &&
           model.object[at] == text.object[at])
      ++at;
    return "the model's build wrote " + std::to_string(model.object.size()) + " bytes, the text " +
           std::to_string(text.object.size()) + ", the first difference at byte " +
           std::to_string(at);
  }
  return {};
}

FactorPrefix SplitFactors(Input input) {
  // Input bytes are laid over these defaults, so a short input still gives two factors: the single
  // byte 0x80 makes shrink 0x1080, which is 4224 / 4096 = 1.03125, and leaves elevation at 1.
  std::uint8_t b[4] = {0x00, 0x10, 0x00, 0x10};  // 1.0 and 1.0
  for (std::size_t i = 0; i < 4 && i < input.size(); ++i)
    b[i] = input[i];
  // The file is a view into the input, not a copy, so the input must outlive the result. An input
  // of four bytes or fewer has an empty file.
  return {Factor(b[0], b[1]), Factor(b[2], b[3]), input.size() > 4 ? input.subspan(4) : Input{}};
}

std::string CheckTrkWalk(Input input) {
  const FactorPrefix f = SplitFactors(input);
  const Bytes trk(f.file.begin(), f.file.end());
  Bytes scaled, same;
  const Outcome run = Rescale(trk, {f.shrink, f.elevation}, scaled);
  if (!run.failure.empty()) return run.failure;
  // The same file with factors of 1 is the yardstick: it shows whether the layout alone makes the
  // walk stop.
  const Outcome unit = Rescale(trk, {1.0f, 1.0f}, same);
  if (!unit.failure.empty()) return unit.failure;
  if (!unit.stopped && same != trk) return "the TRK walk with factors 1 changed the file";
  if (run.stopped) {
    // With factors of 1 nothing can overflow: a stop there is about the
    // layout, which the factors do not change.
    if (!unit.stopped && run.message.find("does not fit 32 bits") == std::string::npos) {
      return "the TRK walk stopped with factors other than 1 only: " + run.message;
    }
    return {};
  }
  if (unit.stopped) return "the TRK walk stopped with factors 1 only: " + unit.message;
  if (scaled.size() != trk.size()) return "the TRK walk changed the file's length";
  // A file of 10 bytes has longs at 0 and 4; the two bytes left over are compared below, from 10 /
  // 4 * 4 = 8.
  for (std::size_t at = 0; at + 4 <= trk.size(); at += 4) {
    const std::int32_t was = LongAt(trk, at), now = LongAt(scaled, at);
    // This accepts either factor at every place, so it does not show that a long was scaled by the
    // right one.
    if (now == was || now == toolkit::ScaleLong(was, f.shrink) ||
        now == toolkit::ScaleLong(was, f.elevation)) {
      continue;
    }
    return "the TRK walk wrote a long at " + std::to_string(at) +
           " that is neither the old one nor a scaled one";
  }
  for (std::size_t at = trk.size() / 4 * 4; at < trk.size(); ++at) {
    if (scaled[at] != trk[at]) return "the TRK walk changed the bytes after the last long";
  }
  return {};
}

std::string CheckTrackfitObject(Input input) {
  const FactorPrefix f = SplitFactors(input);
  if (auto difference = CompareTrackfitBuilds(f.file, f.shrink, f.elevation); !difference.empty())
    return difference;
  Bytes scaled;
  std::size_t text_size = 0;
  const Outcome run = RoundTrip(f.file, {f.shrink, f.elevation}, scaled, text_size);
  if (!run.failure.empty()) return run.failure;
  // Checked before asking whether the run stopped, as the text has been printed even if the build
  // from it then failed.
  if (text_size > TextBound(f.file.size())) {
    return "trackfit's reading half wrote " + std::to_string(text_size) + " bytes of text for " +
           std::to_string(f.file.size()) + " bytes";
  }
  // Lengthened lists make the object larger than its text alone accounts for, so reshape's bound
  // is multiplied by k. With k = 2 and 1000 bytes of text the limit is 2 * (4 * 1000 + 256) = 8512
  // bytes.
  const std::int64_t k = rescale::ExpansionFactor(f.shrink);
  if (!run.stopped && scaled.size() > static_cast<std::size_t>(k) * ObjectBound(text_size)) {
    return "trackfit wrote " + std::to_string(scaled.size()) + " bytes for " +
           std::to_string(text_size) + " bytes of text";
  }

  Bytes unit;
  std::size_t unit_text = 0;
  const Outcome plain = RoundTrip(f.file, {1.0f, 1.0f}, unit, unit_text);
  if (!plain.failure.empty()) return plain.failure;
  // Only the lengths are compared, since the scaled values themselves may differ.
  if (!run.stopped && !plain.stopped && k == 1 && scaled.size() != unit.size()) {
    return "trackfit changed the object's length with a factor that lengthens no list";
  }
  // A stop about something that does not fit is let through, because which values fit depends on
  // the factors.
  if (!run.stopped && plain.stopped && plain.message.find("does not fit") == std::string::npos) {
    return "trackfit stopped with factors 1 only: " + plain.message;
  }

  // The reading half is unshape's N1 reader and the writing half reshape's
  // N1 writer: unscaled, the two programs agree byte for byte.
  const toolkit::BinaryReader in(f.file);
  // The other variants leave here; the comparison with unshape and reshape holds for N1 objects.
  if (readers::DetectVariant(in.LongAt(0)) != readers::Variant::N1) return {};
  Bytes reshaped;
  const Outcome other = UnshapeReshape(f.file, reshaped);
  if (!other.failure.empty()) return other.failure;
  // Both ways must stop or neither; the messages may differ, as only the fact of a stop is
  // compared.
  if (plain.stopped != other.stopped) {
    return plain.stopped ? "trackfit stopped where unshape and reshape did not: " + plain.message
                         : "unshape or reshape stopped where trackfit did not: " + other.message;
  }
  if (!plain.stopped && unit != reshaped) {
    return "trackfit with factors 1 and unshape then reshape made different objects";
  }
  return {};
}

}  // namespace fuzzing
