#include "readers/n1_header_check.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "fields/number_format.hpp"
#include "formats/n1_records.hpp"
#include "stop/fatal.hpp"

namespace readers {
namespace n1 = formats::n1;

namespace {

std::string Number(std::int64_t value) {
  std::string text;
  toolkit::AppendNumber(text, value, 0);
  return text;
}

}  // namespace

void CheckN1Header(const toolkit::BinaryReader& input, toolkit::Warnings& warnings) {
  const std::int64_t size = input.Size();
  if (size == 0) {
    warnings.Add("the file is empty");
    return;
  }
  // The header: the area's size, the last flavor, three counts of names.
  std::int64_t names = 0;
  for (int i = 0; i < 3; ++i)
    names += input.LongAt(8 + 4 * i);
  const std::int64_t header =
      n1::kHeaderFixedSize + n1::kNameSize * std::max<std::int64_t>(names, 0);
  if (size < header) {
    // Names that the file cannot hold stop the reader; this is a file
    // shorter than the fixed part.
    warnings.Add("the file holds " + Number(size) + " bytes, less than the " + Number(header) +
                 " of an N1 header");
    return;
  }
  const std::int64_t held = size - header;
  const std::int64_t given = input.LongAt(n1::kAreaSizeAt);
  if (given != held) {
    warnings.Add("the header gives " + Number(given) + " bytes of records, the file holds " +
                 Number(held) + " after it");
  }
  // The last record written; an object without records names 0.
  const std::int64_t last = input.LongAt(n1::kRootAt);
  if (held == 0 && last == 0) return;
  if (last < 0 || last + 4 > held) {
    warnings.Add("the header puts the last flavor at " + Number(last) + ", outside the " +
                 Number(held) + " bytes of records");
    return;
  }
  // A flavor code, or the zero long of a vertex record: without flavors the
  // last record written is a vertex.
  const std::int32_t code = input.LongAt(header + last);
  if (code != 0 && n1::FlavorByCode(code) == nullptr) {
    warnings.Add("the header puts the last flavor at " + Number(last) +
                 ", which holds no flavor code");
  }
}

std::optional<std::string> UnreadableN1Header(const toolkit::BinaryReader& input) {
  const std::int64_t size = input.Size();
  std::int64_t names = 0;
  for (int i = 0; i < 3; ++i)
    names += input.LongAt(n1::kCountsAt + 4 * i);
  if (names <= 0 || n1::kHeaderFixedSize + n1::kNameSize * names <= size) return std::nullopt;
  // The first long, the size of the record area, is the likelier sign of
  // what the file is not; the counts are named when it fits.
  const std::int64_t area = input.LongAt(n1::kAreaSizeAt);
  if (area < 0 || area > size) {
    return "its N1 header gives a record area of " + Number(area) + " bytes, and the file has " +
           Number(size);
  }
  return "its N1 header counts " + Number(names) + " needed file names, " +
         Number(n1::kNameSize * names) + " bytes, and the file has " + Number(size);
}

void StopNotAnObject(std::string_view name, std::string_view why) {
  std::string message(name);
  message.append(" is not a 3DO object: ").append(why);
  toolkit::StopRun(std::move(message));
}

void CheckN1HeaderReadable(const toolkit::BinaryReader& input, std::string_view name) {
  if (const auto why = UnreadableN1Header(input)) StopNotAnObject(name, *why);
}

}  // namespace readers
