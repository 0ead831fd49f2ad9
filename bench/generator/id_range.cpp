#include "bench/generator/objects.hpp"
#include "binary/binary_reader.hpp"
#include "formats/gp_records.hpp"
#include "formats/n2_records.hpp"

namespace bench {

std::int64_t IdRange(const std::vector<std::uint8_t>& object) {
  namespace n2 = formats::n2;
  toolkit::BinaryReader in(object);
  const std::int32_t first = in.ReadLong();
  if (first == formats::gp::kMagic) return -1;  // never rebuilt
  if (first != n2::kMagic) return first;        // N1: the record area
  // N2: walk the section heads up to PRIM, whose content is the flavor area.
  in.Seek(12);
  while (!in.End()) {
    const std::int32_t tag = in.ReadLong();
    in.ReadLong();
    const std::int32_t length = in.ReadLong();
    if (tag == n2::kTagPrim) return length;
    in.Seek(std::int64_t{in.Offset()} + length);
    while (!in.End() && (in.LongAt(in.Offset()) & 0xFF) == n2::kPad)
      in.Seek(in.Offset() + 1);
  }
  return -1;
}

}  // namespace bench
