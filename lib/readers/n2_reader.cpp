// The N2 reader: the PREP entries to VTX lines of vertex.def, the STRN names
// to FIL lines and the PRIM flavors to flavor lines of flavor.def, each record
// printed as it is read. References are printed as the IDs they hold.
#include "fields/number_format.hpp"
#include "formats/n2_records.hpp"
#include "readers/record_printer.hpp"
#include "readers/tagged_sections.hpp"

namespace readers {
namespace n2 = formats::n2;
namespace {

void ReadN2NeededFiles(Conversion& c, const tagged::Tag& tag) {
  tagged::ReadNeededFiles(c, tag.offset);
}

// F05's mode is none of those its description knows.
std::string NewMode(const toolkit::BinaryReader& input, std::span<const std::int32_t> fixed) {
  std::string message = "New mode: ";
  toolkit::AppendNumber(message, static_cast<std::int16_t>(fixed[1]), 0);
  message.append(" in Flavor 5 at ");
  toolkit::AppendNumber(message, input.Offset(), 0);
  return message;
}

void ReadN2Flavors(Conversion& c, const tagged::Tag& tag) {
  tagged::ReadFlavors(c, tag.offset, {n2::kVariant, n2::kHeadSize, NewMode});
}

}  // namespace

void WriteN2Definitions(Conversion& c) {
  // The sections can only stand in the order PREP, STRN, PRIM; each test
  // looks forward only.
  tagged::Tag tag = tagged::BeginReading(c, formats::grammar::kN2Type);
  tagged::Tables tables(c);
  if (tag.value == n2::kTagPrep) {
    tables.Read(n2::kPrep.name, tag.offset, {n2::kVtx, formats::grammar::kN2Vertex});
    tag = tagged::ReadTag(c);
  }
  tables.Then([&] {
    if (tag.value == n2::kTagStrn) {
      ReadN2NeededFiles(c, tag);
      tag = tagged::ReadTag(c);
    }
    if (tag.value != n2::kTagPrim) tagged::StopWithoutPrim(c);
    ReadN2Flavors(c, tag);
  });
  tagged::ShowDone(c);
}

}  // namespace readers
