#include "unshape/record_printer.hpp"

namespace unshape {

void StopTruncated(int column, int row, std::string_view what, std::int64_t offset) {
  std::string message = "Unexpected end of file in ";
  message.append(what);
  message.append(" at ");
  toolkit::AppendNumber(message, offset, 0);
  toolkit::QuickEnd(column, row, std::move(message));
}

}  // namespace unshape
