#pragma once
// The two F11 lists of a track that grow with it.
//
// A track's root flavor (the record whose ID the header's second long holds)
// is an F16 that names the track's top-level F11 list, or that F11 list
// itself. That list and the F11 list that is its first entry are the marked
// lists: when the track is enlarged, every entry after the first is repeated
// k times, k a whole number chosen from the shrink factor, so that the
// track's sections stay as dense as before.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "binary/binary_writer.hpp"
#include "files/files.hpp"
#include "formats/record_walker.hpp"
#include "writers/n1_writer.hpp"

namespace trackfit {

struct MarkedLists {
  std::optional<std::int32_t> first;   // f11off1: the top-level list
  std::optional<std::int32_t> second;  // f11off2: its first entry
  bool Has(std::int32_t id) const { return first == id || second == id; }
};

// SearchF11 on the original 3DO file. `basepos` is its record base. A root
// that is neither an F16 nor an F11 marks nothing; the second list is marked
// only when the first one is an F11 that has an entry.
MarkedLists SearchF11(std::span<const std::uint8_t> object, std::int32_t basepos);

// k: 1 up to a shrink factor of 1.0 (zero, negative and unordered factors
// included), then the smallest whole number not below the factor (2 up to
// 2.0, 3 up to 3.0, and so on); it saturates far above any count it can
// multiply.
std::int64_t ExpansionFactor(float shrink);

// The writer's F11 hook: a marked list of n > 0 entries a, b, c, ... is
// written with the count (n - 1) x k + 1 and the entries a, then b k times,
// c k times, ...; every other list, and a marked one with a count of 0 or
// less, is copied. An expanded count that does not fit 32 bits stops the run.
reshape::Flav11Writer WriteFlav11(MarkedLists marked, std::int64_t k);

// "The F11 list <id> does not fit 32 bits when lengthened".
std::string LengthenedTooLong(std::int32_t id);

// The visitor of formats::WalkRecord that writes a marked F11 (its code
// already written) lengthened by k, whatever its fields come from: the
// definition text or trackfit's model of the object. `Source` provides
//   std::int32_t Count()           the list's count n, as it was
//   std::int32_t Entry()           the next entry, as its new offset
//   void TooLong(std::string)      an expanded count that does not fit
//                                  (the message): it must not return
template <typename Source>
struct LengthenedList {
  Source& source;
  toolkit::BinaryWriter& out;
  std::int64_t k;
  std::int32_t id;

  void Need(std::int64_t, std::int64_t) {}
  void Room(std::size_t) {}
  std::int32_t Field(const formats::FieldAt& at) {
    if (at.part == formats::Part::Fixed) return Count();
    const std::int32_t entry = source.Entry();
    for (std::int64_t j = at.index == 0 ? k - 1 : 0; j < k; ++j)
      out.WriteLong(entry);
    return entry;
  }
  // The count n of a list of n > 0 entries becomes (n - 1) x k + 1.
  std::int32_t Count() {
    const std::int32_t n = source.Count();
    if (n <= 0) {
      out.WriteLong(n);
      return n;
    }
    const std::int64_t count = (std::int64_t{n} - 1) * k + 1;
    if (count > std::numeric_limits<std::int32_t>::max() ||
        static_cast<std::int64_t>(out.Size()) + 4 * count > toolkit::kMaxInputSize) {
      source.TooLong(LengthenedTooLong(id));
    }
    out.WriteLong(static_cast<std::int32_t>(count));
    return n;
  }
  bool ChainGoesOn(const formats::FieldAt&) { return false; }
  // An F11 has a counted tail, never a body rule.
  [[noreturn]] void Invalid(const formats::RecordKind&, std::span<const std::int32_t>) {
    std::abort();
  }
};

}  // namespace trackfit
