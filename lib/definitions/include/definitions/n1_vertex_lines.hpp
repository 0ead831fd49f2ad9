#pragma once
// The lines of an N1 vertex.def, read by the grammar: after the banner and
// the type line 1, V01, V02 and F00 lines, each the record's ID and the
// fields its kind shows in the text (zero longs are not shown). The fields
// the grammar names as coordinates come with the places of their words, so
// that a writer can put new coordinates into exactly those bytes.
#include <array>
#include <cstdint>
#include <string>

#include "definitions/def_framing.hpp"
#include "formats/definition_grammar.hpp"
#include "formats/n1_records.hpp"
#include "text/text_reader.hpp"

namespace toolkit {

// A coordinate's word in the text, which is below 2 GiB (as every input
// is): 32 bits a place, since one is kept per coordinate of a large object.
struct CoordinateWord {
  std::uint32_t number;  // its first character
  std::uint32_t end;     // after its last
  std::int32_t value;
};

struct N1VertexLine {
  const formats::RecordKind* kind;  // V01, V02 or F00
  std::int32_t id;
  std::array<CoordinateWord, 3> coord{};  // x, y, z; none for F00
};

// Whether the coordinates come with the places of their words (which takes
// a step back over each word) or with their values alone.
enum class CoordinatePlaces { Wanted, NotWanted };

// Reads the whole of `text` as reshape does, handing on_line every vertex
// line in the order of the file. A text that does not read (a type other
// than 1, a word that is not a number, an unknown keyword) stops with a
// message that says where.
template <CoordinatePlaces kPlaces, typename OnLine>
void ReadN1VertexLines(TextReader& text, OnLine&& on_line) {
  namespace n1 = formats::n1;
  if (GetFileType(text) != formats::grammar::kN1Type) {
    text.Stop(text.name() + " is not of an N1 object");
  }
  std::string_view keyword;
  while (NextKeyword(text, keyword)) {
    const formats::RecordKind* kind = keyword == n1::kV01.keyword   ? &n1::kV01
                                      : keyword == n1::kV02.keyword ? &n1::kV02
                                      : keyword == n1::kF00.keyword ? &n1::kF00
                                                                    : nullptr;
    if (kind == nullptr) text.Stop("Unknown record " + std::string(keyword));
    N1VertexLine line{kind, text.ReadLong()};
    std::size_t axis = 0;
    for (std::size_t i = 0; i < kind->fixed.size(); ++i) {
      const formats::Field role = kind->fixed[i].role;
      if (role == formats::Field::Zero) continue;
      if (role == formats::Field::Int) {
        text.ReadInt();
      } else if (axis < 3 && formats::grammar::kVertexCoordinates[axis] == i) {
        CoordinateWord& coord = line.coord[axis++];
        coord.value = text.ReadLong();
        if constexpr (kPlaces == CoordinatePlaces::Wanted) {
          coord.number = static_cast<std::uint32_t>(text.WordStart());
          coord.end = static_cast<std::uint32_t>(text.Offset());
        }
      } else {
        text.ReadLong();
      }
    }
    on_line(line);
  }
}

}  // namespace toolkit
