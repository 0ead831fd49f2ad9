#pragma once
// A record that ran short: where a number is due, a keyword or the end of
// the text stands. The stop keeps its message ("Invalid number in
// FLAVOR.TXT", "Unexpected error in Flavor 13"), points at the record's own
// line and says how many numbers it has of those it needs:
//
//   F11 on line 17 has 9 of the 10 references its count gives
//   V01 on line 7 has 2 of its 3 coordinates
//   F04 on line 9 has 2 of its 3 numbers
//   VTX on line 6 has 2 of its 4 numbers
//   F13 on line 6 ends with a value, where a reference is due
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/record_kind.hpp"
#include "stop/fatal.hpp"
#include "stop/location.hpp"
#include "text/text_reader.hpp"

namespace writers {

// The line for a record of `kind` on `line` whose numbers after the keyword
// (the ID first) are `numbers`, when the next one it needs is missing.
std::string ShortRecordLine(const formats::RecordKind& kind, std::int64_t line,
                            std::span<const std::int32_t> numbers);

// The stop for such a record: `message`, at the record's keyword.
[[noreturn]] void StopShortRecord(std::string message, toolkit::Location keyword,
                                  const formats::RecordKind& kind,
                                  std::span<const std::int32_t> numbers);

// A stop met while `text` read a record of `kind`: when it is a number that
// is missing (the text ended, or a keyword of the definition files stands
// where a number is due), it is thrown again as StopShortRecord; any other
// stop is left for the caller to throw on.
void RestateShortRecord(const toolkit::FatalStop& stop, const toolkit::TextReader& text,
                        const formats::RecordKind& kind);

// Runs `body`, which reads a record of `kind` from `text`, and returns what
// it returns; a record that runs short of numbers is told as such
// (RestateShortRecord).
template <typename Body>
auto ReadRecord(toolkit::TextReader& text, const formats::RecordKind& kind, Body body) {
  try {
    return body();
  } catch (const toolkit::FatalStop& stop) {
    RestateShortRecord(stop, text, kind);
    throw;
  }
}

}  // namespace writers
