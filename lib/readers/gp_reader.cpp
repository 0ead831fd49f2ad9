// The GP reader: the NORM, XYZS and PLAN tables to NRM, XYZ and PLN lines of
// vertex.def, the STRN names, the PRIM flavors and the HAND list to FIL,
// flavor and HND lines of flavor.def. A one-way listing: every long is
// printed as found, nothing is translated.
#include "fields/number_format.hpp"
#include "formats/gp_records.hpp"
#include "readers/record_printer.hpp"
#include "readers/tagged_sections.hpp"

namespace readers {
namespace gp = formats::gp;
namespace {

void ReadGPNeededFiles(Conversion& c, const tagged::Tag& tag) {
  tagged::ReadNeededFiles(c, tag.offset);
}

// F05's selector K is none of those its description knows.
std::string UnexpectedSelector(const toolkit::BinaryReader& input,
                               std::span<const std::int32_t> fixed) {
  std::string message = "Unexpected value = ";
  toolkit::AppendNumber(message, fixed[1], 0);
  message.append(" in F05 at ");
  toolkit::AppendNumber(message, input.Offset(), 0);
  return message;
}

void ReadGPFlavors(Conversion& c, const tagged::Tag& tag) {
  // A GP flavor's head is its code long alone.
  tagged::ReadFlavors(c, tag.offset, {gp::kVariant, 4, UnexpectedSelector});
}

// All the longs of the list on one HND line.
void ReadGPHandlers(Conversion& c, const tagged::Tag& tag) {
  constexpr std::string_view kSection = gp::kHand.name;
  const std::int32_t longs = tagged::ReadSectionSize(c, kSection, tag.offset) / 4;
  tagged::RequireSectionBytes(c, std::int64_t{longs} * 4, kSection, tag.offset);
  constexpr auto& kForm = formats::grammar::kGPHandlers;
  static_assert(kForm.first_width == kForm.field_width);
  {
    toolkit::FieldWriter head(c.flavor.Buffer());
    PrintHead(head, kForm, {});
  }
  for (std::int32_t i = 0; i < longs; ++i) {
    tagged::ShowProgress(c);
    toolkit::AppendField(c.flavor.Buffer(), c.input.ReadLong(), kForm.field_width);
  }
  c.flavor.EndLine();
}

}  // namespace

void WriteGPDefinitions(Conversion& c) {
  // Every section is optional, but they can only stand in the order NORM,
  // XYZS, PLAN, STRN, PRIM, HAND; each test looks forward only.
  tagged::Tag tag = tagged::BeginReading(c, formats::grammar::kGPType);
  tagged::Tables tables(c);
  struct TableSection {
    const formats::SectionTag& section;
    const formats::RecordKind& entry;
  };
  for (const TableSection& table :
       {TableSection{gp::kNorm, gp::kNrm}, TableSection{gp::kXyzs, gp::kXyz},
        TableSection{gp::kPlan, gp::kPln}}) {
    if (tag.value != table.section.value) continue;
    tables.Read(table.section.name, tag.offset, {table.entry, formats::grammar::kGPTableEntry});
    tag = tagged::ReadTag(c);
  }
  tables.Then([&] {
    if (tag.value == gp::kTagStrn) {
      ReadGPNeededFiles(c, tag);
      tag = tagged::ReadTag(c);
    }
    if (tag.value == gp::kTagPrim) {
      ReadGPFlavors(c, tag);
      // A file may end with its flavors; the tag then stays PRIM.
      if (!c.input.End()) tag = tagged::ReadTag(c);
    }
    if (tag.value == gp::kTagHand) ReadGPHandlers(c, tag);
    if (tag.value != gp::kTagHand && tag.value != gp::kTagPrim) tagged::StopWithoutPrim(c);
  });
  tagged::ShowDone(c);
}

}  // namespace readers
