/*
 * Holds the stop for records cut off by the end of the file, the FIL line with its check of the
 * name, and the reading of a single scaled long.
 */
#include "unshape/record_printer.hpp"

namespace unshape {

void StopTruncated(int column, int row, std::string_view what, std::int64_t offset) {
  std::string message = "Unexpected end of file in ";
  message.append(what);
  message.append(" at ");
  toolkit::AppendNumber(message, offset, 0);
  toolkit::QuickEnd(column, row, std::move(message));
}

void PrintFileName(Conversion& c, std::string_view name, int column, int row, std::int64_t offset,
                   bool refuse_empty) {
  constexpr std::string_view kNotInAWord = " \t\n\v\f\r\x1a";
  // Decided before the first write, so that a refused name leaves no half-written FIL line. An
  // empty name passes unless refuse_empty is set.
  const bool unreadable =
      (refuse_empty && name.empty()) || name.find_first_of(kNotInAWord) != std::string_view::npos;
  if (unreadable) {
    std::string message = "File name at ";
    toolkit::AppendNumber(message, offset, 0);
    message.append(" cannot be written as one word");
    toolkit::QuickEnd(column, row, std::move(message));
  }
  c.flavor.Write("FIL ");
  toolkit::AppendPadded(c.flavor.Buffer(), name, 8);
  c.flavor.EndLine();
}

std::int32_t FieldScaler::Read(toolkit::BinaryReader& input, formats::Scale scale) const {
  // Noted before the read moves on. Every scale other than Elevation takes the shrink factor.
  const std::int64_t at = input.Offset();
  const std::int32_t v = input.ReadLong();
  return toolkit::ScaleOrStop(scale == formats::Scale::Elevation ? elevation : shrink, v, at,
                              column, row);
}

}  // namespace unshape
