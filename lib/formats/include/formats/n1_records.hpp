#pragma once
// N1, the untagged 3DO variant.
//
// Header (kHeader): long record-area size, long ID of the root flavor, three
// longs of needed-file counts, then 8-byte names, as many as the counts add
// up to. The record area follows; its first byte is the record base, from
// which every ID and reference counts. The reading side finds the base as
// the file size minus the first long.
//
// Records: vertex records (kV01, kV02, kF00), each starting with a zero long
// where its ID points; and flavors, a code long 0x80000000 + n (n = 1..17)
// followed by longs.
#include <cstdint>

#include "formats/record_kind.hpp"

namespace formats::n1 {

inline constexpr std::int32_t kCodeBase = static_cast<std::int32_t>(0x80000000u);
inline constexpr std::int32_t kLastCode = static_cast<std::int32_t>(0x80000011u);

// The fixed part of the header: area size, root ID, the three counts.
inline constexpr FieldList<5> kHeader = {roles::V, roles::R, roles::C, roles::C, roles::C};
inline constexpr int kHeaderFixedSize = kHeader.Bytes();
inline constexpr int kAreaSizeAt = kHeader.OffsetOf(0);
inline constexpr int kRootAt = kHeader.OffsetOf(1);
inline constexpr int kCountsAt = kHeader.OffsetOf(2);
inline constexpr int kNameSize = FieldBytes(Field::Name);

// The 17 flavor kinds, F01 to F17.
extern const Variant kVariant;

// True for the longs the flavor scan stops at: 0x80000000 to 0x80000011
// (0x80000000 itself names no flavor).
inline bool IsScanStop(std::int32_t v) {
  return v <= kLastCode;
}
// The flavor of code 0x80000001..0x80000011, or null.
const RecordKind* FlavorByCode(std::int32_t code);
// The flavor F<n> (n = 1..17).
const RecordKind& Flavor(int n);

// Vertex records: a zero long where the ID points, then the coordinates.
//   V01: long 0, x, y, z, long 0      (20 bytes)
//   V02: long 0, x, y, z, int, int    (20 bytes)
//   F00: long 0                       (4 bytes), an empty record
inline constexpr RecordKind kV01{
    .code = 0, .keyword = "V01", .fixed = {roles::Z, roles::S, roles::S, roles::E, roles::Z}};
inline constexpr RecordKind kV02{
    .code = 0,
    .keyword = "V02",
    .fixed = {roles::Z, roles::S, roles::S, roles::E, roles::I, roles::I}};
inline constexpr RecordKind kF00{.code = 0, .keyword = "F00", .fixed = {roles::Z}};
inline constexpr int kVertexRecordSize = kV01.fixed.Bytes();
inline constexpr int kEmptyRecordSize = kF00.fixed.Bytes();
static_assert(kV02.fixed.Bytes() == kVertexRecordSize);
// The coordinates the grammar names are longs of both vertex kinds.
static_assert([] {
  for (const std::size_t i : grammar::kVertexCoordinates) {
    if (kV01.fixed[i].role != Field::Value || kV02.fixed[i].role != Field::Value) return false;
  }
  return true;
}());

}  // namespace formats::n1
