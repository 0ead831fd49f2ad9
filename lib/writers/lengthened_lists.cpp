/*
 * Builds the message for an F11 list that outgrows 32 bits when lengthened; stopping is left to
 * the caller.
 */
#include "writers/lengthened_lists.hpp"

#include "fields/number_format.hpp"

namespace writers {

std::string LengthenedTooLong(std::int32_t id) {
  std::string message = "The F11 list ";
  toolkit::AppendNumber(message, id, 0);
  message += " does not fit 32 bits when lengthened";
  return message;
}

}  // namespace writers
