#pragma once
// The description of one record kind of a 3DO variant: its code, its
// keyword in the definition files, and the sequence of its fields with the
// role of each. The readers of unshape, the writers of reshape and the round
// trip of trackfit all walk these descriptions, so the binary and the text
// side cannot drift apart.
//
// A kind has a fixed part and, optionally, a counted tail: the last field of
// the fixed part is then the count, and the tail is that count (plus
// `extra`) repetitions of a group of fields: group size x (count + extra)
// fields, none when that is 0 or less. Field i of the tail has the role
// group[i % group size].
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace formats {

enum class Field : std::uint8_t {
  Value,  // a long copied unchanged
  Count,  // a long copied unchanged that also sizes the tail
  Ref,    // a long holding the ID of another record
  Int,    // a 16-bit value copied unchanged
};

// What the N1 reader does with the references of a counted list: they name
// the vertex records and empty records that vertex.def lists.
enum class VertexUse : std::uint8_t {
  None,
  V01,    // F01 lists: V01 vertices
  V02,    // F02 lists: V02 vertices
  Empty,  // F11 lists: an entry whose target starts with a zero long is an empty record
};

// Kinds whose layout is more than a fixed part and a tail; each has a small
// routine of its own in the readers and writers.
enum class Special : std::uint8_t {
  None,
  N1Chain,     // N1 F13: a ref, then value/ref pairs up to the next flavor code
  N2Flav02,    // N2 F02: a, value, count n; n values; 2n ints if a > 0; n values if a == 3
  N2Flav05,    // N2 F05: ref, int mode, int k, then fields by mode
  NoBody,      // N2 kinds 1, 18, 19, 20: no fields known
  GPSelector,  // GP F05: two longs, the second selects how many follow
};

struct Tail {
  std::int8_t extra = 0;        // added to the count: F01 and F02 list count + 1 refs
  std::uint8_t group_size = 0;  // 0: the kind has no tail
  std::array<Field, 5> group{};
  VertexUse vertex_use = VertexUse::None;
};

struct RecordKind {
  std::int32_t code;
  std::string_view keyword;
  std::uint8_t fixed_size;
  std::array<Field, 15> fixed;
  Tail tail;
  Special special = Special::None;
  // N1 only: the fixed fields that trackfit multiplies by its shrink factor
  // (bit i for field i).
  std::uint16_t shrink_fields = 0;

  bool HasTail() const { return tail.group_size != 0; }
  // The number of tail fields for a count: group size x (count + extra),
  // taken exactly (a huge count is not wrapped to a small number); 0 or less
  // means no tail.
  std::int64_t TailFields(std::int32_t count) const {
    return (std::int64_t{count} + tail.extra) * tail.group_size;
  }
};

// A whole variant: its kinds, and the width of the ID after each keyword.
struct Variant {
  std::span<const RecordKind> kinds;
  int id_width;  // "F01 %6ld" (N1, N2), "F03 %7ld" (GP)
  const RecordKind* FindByCode(std::int32_t code) const;
  const RecordKind* FindByKeyword(std::string_view keyword) const;
};

}  // namespace formats
