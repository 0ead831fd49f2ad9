#include "shapeobj/vertex_fields.hpp"

#include <array>

#include "definitions/def_framing.hpp"
#include "fields/number_format.hpp"
#include "text/text_reader.hpp"

namespace shapeobj {
namespace {

CoordinateField ReadCoordinate(toolkit::TextReader& reader, const std::string& text) {
  const auto word = reader.ReadWord();
  CoordinateField field{};
  field.end = static_cast<std::uint32_t>(reader.Offset());
  field.number = field.end - static_cast<std::uint32_t>(word.size());
  field.value = reader.ToLong(word);
  field.begin = field.number;
  while (field.begin > 0 && text[field.begin - 1] == ' ')
    --field.begin;
  return field;
}

}  // namespace

std::vector<VertexLine> FindVertexLines(const std::string& text, const std::string& name) {
  toolkit::TextReader reader(name, "VERTEX.TXT", text);
  if (toolkit::GetFileType(reader) != 1) reader.Stop(name + " is not of an N1 object");
  std::vector<VertexLine> lines;
  std::string_view keyword;
  while (toolkit::NextKeyword(reader, keyword)) {
    const bool v01 = keyword == "V01";
    if (v01 || keyword == "V02") {
      VertexLine line{
          v01 ? std::string_view("V01") : std::string_view("V02"), reader.ReadLong(), {}};
      for (auto& field : line.coord)
        field = ReadCoordinate(reader, text);
      if (!v01) {
        reader.ReadInt();
        reader.ReadInt();
      }
      lines.push_back(line);
    } else if (keyword == "F00") {
      reader.ReadLong();
    } else {
      reader.Stop("Unknown record " + std::string(keyword));
    }
  }
  return lines;
}

std::string RewriteCoordinates(const std::string& text, const std::vector<VertexLine>& lines,
                               const std::vector<std::array<std::int32_t, 3>>& coords) {
  std::string out;
  out.reserve(text.size() + 64);
  std::size_t copied = 0;
  std::string number;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      const auto& field = lines[i].coord[axis];
      const std::int32_t value = coords[i][static_cast<std::size_t>(axis)];
      if (value == field.value) continue;
      out.append(text, copied, field.begin - copied);
      number.clear();
      toolkit::AppendNumber(number, value, 0);
      const std::size_t width = field.end - field.begin;
      if (number.size() < width) {
        out.append(width - number.size(), ' ');
      } else if (field.number > field.begin) {
        out.push_back(' ');
      }
      out.append(number);
      copied = field.end;
    }
  }
  out.append(text, copied, std::string::npos);
  return out;
}

}  // namespace shapeobj
