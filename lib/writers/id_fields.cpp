/*
 * Words the stops for IDs and references that the ID table cannot take, and ends the run with them
 * at the place given.
 */
#include "writers/id_fields.hpp"

#include <string>

#include "fields/number_format.hpp"
#include "stop/fatal.hpp"

namespace writers {
namespace {

// The number goes straight behind `message`, so the caller's text must bring its own trailing
// blank: "Invalid ID = " and 7 give "Invalid ID = 7".
[[noreturn]] void Stop(toolkit::Location where, std::string message, std::int32_t v) {
  toolkit::AppendNumber(message, v, 0);
  toolkit::StopRun(std::move(message), std::move(where));
}

}  // namespace

void StopInvalidId(toolkit::Location where, std::int32_t id) {
  Stop(std::move(where), "Invalid ID = ", id);
}

void StopInvalidReference(toolkit::Location where, std::int32_t ref) {
  Stop(std::move(where), "Invalid reference to ID = ", ref);
}

void StopBeyondTable(toolkit::Location where, std::string_view keyword, std::int32_t id,
                     std::int32_t offset) {
  // Built apart from the headline, since it goes to StopRun as an extra line below.
  std::string line(keyword);
  line += ' ';
  toolkit::AppendNumber(line, id, 0);
  line += " would start at offset ";
  toolkit::AppendNumber(line, offset, 0);
  line += ": unshape names records by their offsets, and IDs end at ";
  // Slots count from 0, so the last ID is one less than their number.
  toolkit::AppendNumber(line, ids::kSlotCount - 1, 0);
  toolkit::StopRun("Object too large to be read back", std::move(where), {std::move(line)});
}

}  // namespace writers
