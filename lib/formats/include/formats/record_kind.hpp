#pragma once
// The description of one record kind of a 3DO variant: its code, its
// keyword in the definition files, and the sequence of its fields with the
// role of each and what trackfit does to it. Every direction walks these
// descriptions (formats/record_walker.hpp): the readers of unshape, the
// writers of reshape, trackfit's scaler, shapeview's model and the
// generators of the benchmarks and fuzz seeds, so the binary and the text
// side cannot drift apart.
//
// A kind has a fixed part and, after it, either
// - a counted tail: the last field of the fixed part is then the count, and
//   the tail is that count (plus `extra`) repetitions of a group of fields:
//   group size x (count + extra) fields, none when that is 0 or less; field
//   i of the tail is group[i % group size];
// - a body rule: a small function that takes the values of the fixed part
//   and returns the runs of fields that follow (role and count per run);
// - or, for N1 F13, a chain: a reference, then value and reference in turn
//   for as long as the record goes on.
// Sizes are never given beside the fields: they follow from the lists.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "formats/definition_grammar.hpp"

namespace formats {

// Value, Count and Ref come first: they are the longs (see RecordReader).
enum class Field : std::uint8_t {
  Value,  // a long copied unchanged
  Count,  // a long copied unchanged that also sizes the tail
  Ref,    // a long holding the ID of another record
  Int,    // a 16-bit value copied unchanged
  Zero,   // a long that is always 0: not shown in the text
  Name,   // an 8-byte zero-filled name (N1 header)
  Tag,    // a four-character section tag (N2, GP)
};

// The bytes one field takes in the file.
constexpr int FieldBytes(Field role) {
  switch (role) {
    case Field::Int:
      return 2;
    case Field::Name:
      return 8;
    default:
      return 4;
  }
}

// What trackfit does to a field when it rescales a track.
enum class Scale : std::uint8_t {
  Kept,       // copied as it is
  Shrink,     // multiplied by the shrink factor (x, y, sizes)
  Elevation,  // multiplied by the elevation factor (z)
};

struct FieldSpec {
  Field role = Field::Value;
  Scale scale = Scale::Kept;
  constexpr bool operator==(const FieldSpec&) const = default;
};

// A short list of fields whose length is the length of its initialiser.
template <std::size_t N>
struct FieldList {
  std::array<FieldSpec, N> at{};
  // For each field, how many value fields (role Value) stand in a row from
  // it on: 0 for a field of another role. The walk hands such a run to a
  // visitor in one call.
  std::array<std::uint8_t, N> values_from{};
  std::uint8_t count = 0;
  std::uint8_t bytes = 0;  // of all the fields, taken once

  constexpr FieldList() = default;
  constexpr FieldList(std::initializer_list<FieldSpec> fields) {
    for (const FieldSpec& f : fields)
      Add(f);
  }
  // Appends a field (for lists built by a rule).
  constexpr void Add(FieldSpec f) {
    at[count] = f;
    bytes = static_cast<std::uint8_t>(bytes + FieldBytes(f.role));
    // The new field lengthens the run of values that ends with it.
    for (std::size_t i = count + 1; i-- > 0 && at[i].role == Field::Value;)
      values_from[i] = static_cast<std::uint8_t>(values_from[i] + 1);
    ++count;
  }
  constexpr std::size_t size() const { return count; }
  constexpr const FieldSpec& operator[](std::size_t i) const { return at[i]; }
  constexpr const FieldSpec* begin() const { return at.data(); }
  constexpr const FieldSpec* end() const { return at.data() + count; }
  // The bytes of all the fields.
  constexpr int Bytes() const { return bytes; }
  // Where field i starts: the bytes of the fields before it.
  constexpr int OffsetOf(std::size_t i) const {
    int offset = 0;
    for (std::size_t k = 0; k < i; ++k)
      offset += FieldBytes(at[k].role);
    return offset;
  }
};

// The short names used in the tables.
namespace roles {
inline constexpr FieldSpec V{Field::Value};
inline constexpr FieldSpec C{Field::Count};
inline constexpr FieldSpec R{Field::Ref};
inline constexpr FieldSpec I{Field::Int};
inline constexpr FieldSpec Z{Field::Zero};
inline constexpr FieldSpec N{Field::Name};
inline constexpr FieldSpec T{Field::Tag};
inline constexpr FieldSpec S{Field::Value, Scale::Shrink};     // a size, x or y
inline constexpr FieldSpec E{Field::Value, Scale::Elevation};  // a height, z
}  // namespace roles

// What the N1 reader does with the references of a counted list: they name
// the vertex records and empty records that vertex.def lists.
enum class VertexUse : std::uint8_t {
  None,
  V01,    // F01 lists: V01 vertices
  V02,    // F02 lists: V02 vertices
  Empty,  // F11 lists: an entry whose target starts with a zero long is an empty record
};

struct Tail {
  std::int8_t extra = 0;  // added to the count: F01 and F02 list count + 1 refs
  FieldList<5> group{};   // empty: the kind has no tail
  VertexUse vertex_use = VertexUse::None;
};

// A run of fields of one role that a body rule asks for.
struct Run {
  FieldSpec field;
  std::int64_t count = 0;  // 0 or less: no fields
};
// The runs after a fixed part; `valid` false when the fixed part's values
// name no layout (an unknown mode or selector).
struct Runs {
  std::array<Run, 3> run{};
  std::uint8_t size = 0;
  bool valid = true;
};
using BodyRule = Runs (*)(std::span<const std::int32_t> fixed);

// What trackfit's round trip does with a kind as a whole.
enum class Rescale : std::uint8_t {
  Fields,  // its fields are scaled as their Scale says (possibly none)
  Kept,    // it carries sizes trackfit does not know: kept as it is, and named
};

struct RecordKind {
  std::int32_t code;
  std::string_view keyword;
  FieldList<15> fixed{};
  Tail tail{};
  BodyRule body = nullptr;
  bool chain = false;  // N1 F13
  Rescale rescale = Rescale::Fields;

  bool HasTail() const { return tail.group.size() != 0; }
  // The number of tail fields for a count: group size x (count + extra),
  // taken exactly (a huge count is not wrapped to a small number); 0 or less
  // means no tail.
  std::int64_t TailFields(std::int32_t count) const {
    return (std::int64_t{count} + tail.extra) * static_cast<std::int64_t>(tail.group.size());
  }
};

// A whole variant: its kinds, and the form of their lines.
struct Variant {
  std::span<const RecordKind> kinds;
  grammar::LineForm line;
  const RecordKind* FindByCode(std::int32_t code) const;
  const RecordKind* FindByKeyword(std::string_view keyword) const;
};

// A section tag: four characters stored as a little-endian long whose most
// significant byte is the first character (so they stand reversed in the
// file). The name and the value come from one definition.
struct SectionTag {
  std::string_view name;
  std::int32_t value;
};
constexpr SectionTag Tag(std::string_view name) {
  std::uint32_t v = 0;
  for (const char c : name)
    v = v << 8 | static_cast<std::uint8_t>(c);
  return {name, static_cast<std::int32_t>(v)};
}

// The sections both tagged variants have: the needed-file names and the flavors.
inline constexpr SectionTag kStrnSection = Tag("STRN");
inline constexpr SectionTag kPrimSection = Tag("PRIM");

// The head of every section of the tagged variants: the tag, a long that is
// not interpreted (written as 0), and the length of the content.
inline constexpr FieldList<3> kSectionHead = {roles::T, roles::Z, roles::V};
// The head of a tagged file: the magic tag, a reserved long and a length.
inline constexpr FieldList<3> kTaggedFileHead = {roles::T, roles::Z, roles::V};

}  // namespace formats
