#pragma once
// The F11 lists that grow with a track: when trackfit enlarges a track,
// every entry of such a list after the first is repeated k times, k a whole
// number chosen from the shrink factor, so that the track's sections stay
// as dense as before. The N1 writer writes them so, whatever feeds it.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "binary/binary_writer.hpp"
#include "files/files.hpp"
#include "formats/record_walker.hpp"

namespace writers {

struct LengthenedLists {
  std::optional<std::int32_t> first;   // the track's top-level list
  std::optional<std::int32_t> second;  // its first entry
  std::int64_t k = 1;
  bool Has(std::int32_t id) const { return first == id || second == id; }
};

// "The F11 list <id> does not fit 32 bits when lengthened".
std::string LengthenedTooLong(std::int32_t id);

// The visitor of formats::WalkRecord that writes a lengthened F11 (its code
// already written): a list of n > 0 entries a, b, c, ... gets the count
// (n - 1) x k + 1 and the entries a, then b k times, c k times, ...; a count
// of 0 or less is copied. `Source` provides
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

}  // namespace writers
