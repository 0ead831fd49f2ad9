// The model of an N1 object from its definition texts, each flavor line
// taken apart by its kind's description.
#include <unordered_map>

#include "definitions/def_framing.hpp"
#include "definitions/n1_vertex_lines.hpp"
#include "files/made_folder.hpp"
#include "formats/definition_grammar.hpp"
#include "formats/n1_records.hpp"
#include "formats/record_walker.hpp"
#include "model/object_model.hpp"
#include "stop/fatal.hpp"
#include "text/text_reader.hpp"

namespace model {
namespace {

namespace n1 = formats::n1;

using IdIndex = std::unordered_map<std::int32_t, std::uint32_t>;

// vertex.def: the banner, "TYP 1", then V01 lines (ID, x, y, z), F00 lines
// (ID) and V02 lines (ID, x, y, z and two ints).
void ReadVertices(toolkit::TextReader& text, ObjectModel& model, IdIndex& index) {
  toolkit::ReadN1VertexLines<toolkit::CoordinatePlaces::NotWanted>(
      text, [&](const toolkit::N1VertexLine& line) {
        ++model.records[CountPlace(*line.kind)].count;
        if (line.kind == &n1::kF00) return;
        const Vertex v{line.id,
                       {line.coord[0].value, line.coord[1].value, line.coord[2].value},
                       line.kind->keyword};
        // An ID listed twice (only an edited text can do that) keeps its first
        // coordinates.
        if (index.emplace(v.id, static_cast<std::uint32_t>(model.vertices.size())).second) {
          model.vertices.push_back(v);
        }
      });
}

// The fields of a flavor line; the references of F01 and F02 lists are the
// polygon's corners.
struct FlavorFields {
  toolkit::TextReader& text;
  ObjectModel& model;
  const IdIndex& index;

  void Need(std::int64_t, std::int64_t) {}
  void Room(std::size_t) {}
  std::int32_t Field(const formats::FieldAt& at) {
    const std::int32_t value =
        at.field.role == formats::Field::Int ? text.ReadInt() : text.ReadLong();
    const bool corner = at.use == formats::VertexUse::V01 || at.use == formats::VertexUse::V02;
    if (!corner || value == 0 || value == -1) return value;
    const auto found = index.find(value);
    if (found == index.end()) {
      ++model.unresolved;
    } else {
      model.corners.push_back(found->second);
    }
    return value;
  }
  // F13 has no count: its fields are the numbers up to the next keyword.
  bool ChainGoesOn(const formats::FieldAt&) {
    const std::int32_t before = text.Offset();
    const auto word = text.ReadWord();
    text.Seek(before);
    std::int64_t value;
    return !word.empty() && toolkit::ParseWholeNumber(word, -2147483648LL, 4294967295LL, value);
  }
  // No N1 kind has a body rule.
  [[noreturn]] void Invalid(const formats::RecordKind& kind, std::span<const std::int32_t>) {
    text.Stop("Unknown record " + std::string(kind.keyword));
  }
};

// flavor.def: the banner, the NUM line, one FIL line per needed file, then
// one line per flavor.
void ReadFlavors(toolkit::TextReader& text, ObjectModel& model, const IdIndex& index) {
  std::string_view keyword;
  while (toolkit::NextKeyword(text, keyword)) {
    if (keyword == formats::grammar::kCountsKeyword || keyword == formats::grammar::kFileKeyword) {
      // Needed-file names are printed as they are and may hold blanks, or
      // be empty: the rest of the line is the name.
      text.SkipLine();
      continue;
    }
    const auto* kind = n1::kVariant.FindByKeyword(keyword);
    if (kind == nullptr) text.Stop("Unknown record " + std::string(keyword));
    ++model.records[CountPlace(*kind)].count;
    const std::int32_t id = text.ReadLong();  // the flavor's own ID
    FlavorFields fields{text, model, index};
    formats::WalkRecord(*kind, fields);
    if (IsPolygon(*kind)) {
      model.polygon_ends.push_back(static_cast<std::uint32_t>(model.corners.size()));
      model.polygon_flavors.push_back({id, kind->keyword});
    }
  }
}

}  // namespace

ObjectModel ParseN1Definitions(std::string flavor_text, std::string vertex_text,
                               const std::string& folder) {
  ObjectModel model = EmptyN1Model();
  IdIndex index;
  toolkit::TextReader vertex(toolkit::InFolder(folder, "vertex.def"), "VERTEX.TXT",
                             std::move(vertex_text));
  ReadVertices(vertex, model, index);
  toolkit::TextReader flavor(toolkit::InFolder(folder, "flavor.def"), "FLAVOR.TXT",
                             std::move(flavor_text));
  ReadFlavors(flavor, model, index);
  return model;
}

}  // namespace model
