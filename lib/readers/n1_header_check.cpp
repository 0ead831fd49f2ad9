#include "readers/n1_header_check.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "fields/number_format.hpp"
#include "formats/n1_records.hpp"

namespace unshape {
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

}  // namespace unshape
