#include "writers/id_fields.hpp"

#include <string>

#include "fields/number_format.hpp"
#include "stop/fatal.hpp"

namespace reshape {
namespace {

[[noreturn]] void Stop(const toolkit::TextReader& text, std::string message, std::int32_t v) {
  toolkit::AppendNumber(message, v, 0);
  toolkit::QuickEnd(std::move(message), text.Where());
}

}  // namespace

void StopInvalidId(const toolkit::TextReader& text, std::int32_t id) {
  Stop(text, "Invalid ID = ", id);
}

void StopInvalidReference(const toolkit::TextReader& text, std::int32_t ref) {
  Stop(text, "Invalid reference to ID = ", ref);
}

void StopBeyondTable(const toolkit::TextReader& text, std::int32_t id, std::int32_t offset) {
  std::string line(text.WordBefore(text.WordStart()));
  line += ' ';
  toolkit::AppendNumber(line, id, 0);
  line += " would start at offset ";
  toolkit::AppendNumber(line, offset, 0);
  line += ": unshape names records by their offsets, and IDs end at ";
  toolkit::AppendNumber(line, kSlotCount - 1, 0);
  toolkit::QuickEnd("Object too large to be read back", text.Where(), {std::move(line)});
}

}  // namespace reshape
