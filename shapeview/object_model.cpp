#include "shapeview/object_model.hpp"

#include <unordered_map>

#include "formats/n1_records.hpp"
#include "toolkit/def_framing.hpp"
#include "toolkit/fatal.hpp"
#include "toolkit/text_reader.hpp"

namespace shapeview {
namespace {

namespace n1 = formats::n1;

// The places of the record counts: the three vertex kinds, then the flavors
// in table order.
enum : std::size_t { kV01 = 0, kV02 = 1, kF00 = 2, kFirstFlavor = 3 };

std::vector<RecordCount> EmptyCounts() {
  std::vector<RecordCount> counts = {{"V01"}, {"V02"}, {"F00"}};
  for (const auto& kind : n1::kVariant.kinds)
    counts.push_back({kind.keyword});
  return counts;
}

using IdIndex = std::unordered_map<std::int32_t, std::uint32_t>;

// vertex.def: the banner, "TYP 1", then V01 lines (ID, x, y, z), F00 lines
// (ID) and V02 lines (ID, x, y, z and two ints).
void ReadVertices(toolkit::TextReader& text, ObjectModel& model, IdIndex& index) {
  if (toolkit::GetFileType(text) != 1) text.StopAt(0, 0, "vertex.def is not of an N1 object");
  std::string_view keyword;
  while (toolkit::NextKeyword(text, keyword)) {
    const bool v01 = keyword == "V01";
    if (v01 || keyword == "V02") {
      Vertex v{text.ReadLong(),
               {text.ReadLong(), text.ReadLong(), text.ReadLong()},
               v01 ? std::string_view("V01") : std::string_view("V02")};
      if (!v01) {
        text.ReadInt();
        text.ReadInt();
      }
      ++model.records[v01 ? kV01 : kV02].count;
      // An ID listed twice (only an edited text can do that) keeps its
      // first coordinates.
      if (index.emplace(v.id, static_cast<std::uint32_t>(model.vertices.size())).second) {
        model.vertices.push_back(v);
      }
    } else if (keyword == "F00") {
      text.ReadLong();
      ++model.records[kF00].count;
    } else {
      text.StopAt(0, 0, "Unknown record " + std::string(keyword));
    }
  }
}

// F13 has no count: its fields are the numbers up to the next keyword.
void SkipChain(toolkit::TextReader& text) {
  for (;;) {
    const std::int32_t before = text.Offset();
    const auto word = text.ReadWord();
    std::int64_t value;
    if (word.empty()) return;
    if (!toolkit::ParseWholeNumber(word, -2147483648LL, 4294967295LL, value)) {
      text.Seek(before);
      return;
    }
  }
}

std::int32_t ReadField(toolkit::TextReader& text, formats::Field role) {
  return role == formats::Field::Int ? text.ReadInt() : text.ReadLong();
}

// One flavor line after its keyword: the ID, the fixed fields, the counted
// tail. The tail of F01 and F02 is the polygon's corner list.
void ReadFlavor(toolkit::TextReader& text, const formats::RecordKind& kind, ObjectModel& model,
                const IdIndex& index) {
  const std::int32_t id = text.ReadLong();  // the flavor's own ID
  if (kind.special == formats::Special::N1Chain) {
    SkipChain(text);
    return;
  }
  std::int32_t count = 0;
  for (std::uint8_t i = 0; i < kind.fixed_size; ++i)
    count = ReadField(text, kind.fixed[i]);
  if (!kind.HasTail()) return;
  const std::int64_t n = kind.TailFields(count);
  const auto use = kind.tail.vertex_use;
  const bool polygon = use == formats::VertexUse::V01 || use == formats::VertexUse::V02;
  for (std::int64_t i = 0; i < n; ++i) {
    const auto role = kind.tail.group[static_cast<std::uint64_t>(i) % kind.tail.group_size];
    const std::int32_t value = ReadField(text, role);
    if (!polygon || value == 0 || value == -1) continue;
    const auto found = index.find(value);
    if (found == index.end()) {
      ++model.unresolved;
    } else {
      model.corners.push_back(found->second);
    }
  }
  if (polygon) {
    model.polygon_ends.push_back(static_cast<std::uint32_t>(model.corners.size()));
    model.polygon_flavors.push_back({id, kind.keyword});
  }
}

// flavor.def: the banner, the NUM line, one FIL line per needed file, then
// one line per flavor.
void ReadFlavors(toolkit::TextReader& text, ObjectModel& model, const IdIndex& index) {
  std::string_view keyword;
  while (toolkit::NextKeyword(text, keyword)) {
    if (keyword == "NUM" || keyword == "FIL") {
      // Needed-file names are printed as they are and may hold blanks, or
      // be empty: the rest of the line is the name.
      text.SkipLine();
      continue;
    }
    const auto* kind = n1::kVariant.FindByKeyword(keyword);
    if (kind == nullptr) text.StopAt(0, 0, "Unknown record " + std::string(keyword));
    ++model.records[kFirstFlavor + static_cast<std::size_t>(kind - n1::kVariant.kinds.data())]
          .count;
    ReadFlavor(text, *kind, model, index);
  }
}

}  // namespace

std::int64_t ObjectModel::Count(std::string_view keyword) const {
  for (const auto& r : records) {
    if (r.keyword == keyword) return r.count;
  }
  return 0;
}

ObjectModel ParseN1Definitions(std::string flavor_text, std::string vertex_text) {
  ObjectModel model;
  model.records = EmptyCounts();
  IdIndex index;
  toolkit::TextReader vertex("vertex.def", "VERTEX.TXT", std::move(vertex_text));
  ReadVertices(vertex, model, index);
  toolkit::TextReader flavor("flavor.def", "FLAVOR.TXT", std::move(flavor_text));
  ReadFlavors(flavor, model, index);
  return model;
}

}  // namespace shapeview
