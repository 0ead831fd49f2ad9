/*
 * Finds the coordinates of a vertex.def as byte offsets, then builds a copy of the text with new
 * numbers spliced in at those offsets. The offsets from FindVertexLines hold only for the text it
 * read, so RewriteCoordinates must be given that same text.
 */
#include "shapeobj/vertex_fields.hpp"

#include <array>

#include "definitions/n1_vertex_lines.hpp"
#include "fields/number_format.hpp"
#include "formats/n1_records.hpp"
#include "text/text_reader.hpp"

namespace shapeobj {

std::vector<VertexLine> FindVertexLines(const std::string& text, const std::string& name) {
  toolkit::TextReader reader(name, "VERTEX.TXT", text);
  std::vector<VertexLine> lines;
  toolkit::ReadN1VertexLines<toolkit::CoordinatePlaces::Wanted>(
      reader, [&](const toolkit::N1VertexLine& read) {
        // F00 lines are left out, so entry i of the result is the i-th V01 or V02 line, and coords
        // is indexed the same way.
        if (read.kind == &formats::n1::kF00) return;
        VertexLine line{read.kind->keyword, read.id, {}};
        for (std::size_t axis = 0; axis < 3; ++axis) {
          const toolkit::CoordinateWord& word = read.coord[axis];
          CoordinateField& field = line.coord[axis];
          field = {word.number, word.number, word.end, word.value};
          // With the number at 20 to 24 and blanks from 12 on, begin goes back to 12 and the field
          // is 12 wide.
          while (field.begin > 0 && text[field.begin - 1] == ' ')
            --field.begin;
        }
        lines.push_back(line);
      });
  return lines;
}

std::string RewriteCoordinates(const std::string& text, const std::vector<VertexLine>& lines,
                               const std::vector<std::array<std::int32_t, 3>>& coords) {
  std::string out;
  out.reserve(text.size() + 64);
  std::size_t copied = 0;
  // Copying only moves forward, so the lines must stay in file order.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      const auto& field = lines[i].coord[axis];
      const std::int32_t value = coords[i][static_cast<std::size_t>(axis)];
      // copied stays where it is, so the old bytes go out with the next stretch of text.
      if (value == field.value) continue;
      out.append(text, copied, field.begin - copied);
      if (field.number > field.begin) {
        // A number field of the grammar in the columns the old one took:
        // one blank first when the value fills them.
        toolkit::AppendField(out, value, static_cast<int>(field.end - field.begin));
      } else {
        // A number right behind a tab or a line break keeps no blank.
        toolkit::AppendNumber(out, value, 0);
      }
      copied = field.end;
    }
  }
  out.append(text, copied, std::string::npos);
  return out;
}

}  // namespace shapeobj
