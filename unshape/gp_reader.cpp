// The GP reader: the NORM, XYZS and PLAN tables to NRM, XYZ and PLN lines of
// vertex.def, the STRN names, the PRIM flavors and the HAND list to FIL,
// flavor and HND lines of flavor.def. A one-way listing: every long is
// printed as found, nothing is translated.
#include "formats/gp_records.hpp"
#include "toolkit/def_framing.hpp"
#include "toolkit/number_format.hpp"
#include "unshape/record_printer.hpp"
#include "unshape/tagged_sections.hpp"

namespace unshape {
namespace gp = formats::gp;
namespace {

using formats::RecordKind;
using tagged::kStatusColumn;
using tagged::kStatusRow;

constexpr tagged::TableLine Table(std::string_view keyword) {
  return {keyword, gp::kIndexWidth, gp::kFieldWidth};
}

void ReadGPPositions(Conversion& c, const tagged::Tag& tag) {
  tagged::ReadTable(c, "NORM", tag.offset, Table("NRM"));
}

void ReadGPVertices(Conversion& c, const tagged::Tag& tag) {
  tagged::ReadTable(c, "XYZS", tag.offset, Table("XYZ"));
}

void ReadGPPlans(Conversion& c, const tagged::Tag& tag) {
  tagged::ReadTable(c, "PLAN", tag.offset, Table("PLN"));
}

void ReadGPNeededFiles(Conversion& c, const tagged::Tag& tag) {
  tagged::ReadNeededFiles(c, tag.offset);
}

// Two longs, the second the selector K of how many longs follow.
void ReadGPFlav05(Conversion& c, const RecordKind& kind, std::int64_t offset) {
  const std::int32_t selector = PrintFixed(c, kind, kStatusColumn, kStatusRow, offset);
  const int further = gp::SelectorFields(selector);
  if (further == 0) {
    std::string message = "Unexpected value = ";
    toolkit::AppendNumber(message, selector, 0);
    message.append(" in F05 at ");
    toolkit::AppendNumber(message, c.input.Offset(), 0);
    tagged::Stop(std::move(message));
  }
  tagged::PrintFields(c, formats::Field::Value, further, kind.keyword, offset);
}

void ReadGPFlavors(Conversion& c, const tagged::Tag& tag) {
  // A GP flavor's head is its code long alone.
  tagged::ReadFlavors(c, tag.offset, {gp::kVariant, 4, ReadGPFlav05});
}

// All the longs of the list on one HND line.
void ReadGPHandlers(Conversion& c, const tagged::Tag& tag) {
  constexpr std::string_view kSection = "HAND";
  const std::int32_t longs = tagged::ReadSectionSize(c, kSection, tag.offset) / 4;
  tagged::RequireSectionBytes(c, std::int64_t{longs} * 4, kSection, tag.offset);
  c.flavor.Write("HND        ");
  for (std::int32_t i = 0; i < longs; ++i) {
    tagged::ShowProgress(c);
    toolkit::AppendField(c.flavor.Buffer(), c.input.ReadLong(), kFieldWidth);
  }
  c.flavor.EndLine();
}

}  // namespace

void ProcessGPFile(Conversion& c) {
  toolkit::InitFiles(c.flavor, c.vertex, 3);
  tagged::PrintProcessing(c, "GP");
  // Every section is optional, but they can only stand in the order NORM,
  // XYZS, PLAN, STRN, PRIM, HAND; each test looks forward only.
  c.input.Seek(12);
  tagged::Tag tag = tagged::ReadTag(c);
  struct Section {
    std::int32_t tag;
    void (*read)(Conversion&, const tagged::Tag&);
  };
  for (const Section& section :
       {Section{gp::kTagNorm, ReadGPPositions}, Section{gp::kTagXyzs, ReadGPVertices},
        Section{gp::kTagPlan, ReadGPPlans}, Section{gp::kTagStrn, ReadGPNeededFiles}}) {
    if (tag.value != section.tag) continue;
    section.read(c, tag);
    tag = tagged::ReadTag(c);
  }
  if (tag.value == gp::kTagPrim) {
    ReadGPFlavors(c, tag);
    // A file may end with its flavors; the tag then stays PRIM.
    if (!c.input.End()) tag = tagged::ReadTag(c);
  }
  if (tag.value == gp::kTagHand) ReadGPHandlers(c, tag);
  if (tag.value != gp::kTagHand && tag.value != gp::kTagPrim) tagged::StopWithoutPrim(c);
  tagged::ShowDone(c);
}

}  // namespace unshape
