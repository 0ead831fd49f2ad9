// The N2 reader: the PREP entries to VTX lines of vertex.def, the STRN names
// to FIL lines and the PRIM flavors to flavor lines of flavor.def, each record
// printed as it is read. References are printed as the IDs they hold.
#include "formats/n2_records.hpp"
#include "toolkit/def_framing.hpp"
#include "toolkit/number_format.hpp"
#include "unshape/record_printer.hpp"
#include "unshape/tagged_sections.hpp"

namespace unshape {
namespace n2 = formats::n2;
namespace {

using formats::Field;
using formats::RecordKind;
using tagged::kStatusColumn;
using tagged::kStatusRow;

void ReadN2Vertices(Conversion& c, const tagged::Tag& tag) {
  tagged::ReadTable(c, "PREP", tag.offset, {"VTX", 0, n2::kVtxFirstWidth});
}

void ReadN2NeededFiles(Conversion& c, const tagged::Tag& tag) {
  tagged::ReadNeededFiles(c, tag.offset);
}

// a, a value, the count n; n values; 2n ints when a > 0; n more values when a is 3.
void ReadN2Flav02(Conversion& c, const RecordKind& kind, std::int64_t offset) {
  const std::int32_t a = c.input.LongAt(c.input.Offset());
  const std::int32_t n = PrintFixed(c, kind, kStatusColumn, kStatusRow, offset);
  tagged::PrintFields(c, Field::Value, n, kind.keyword, offset);
  if (a > 0) tagged::PrintFields(c, Field::Int, 2 * std::int64_t{n}, kind.keyword, offset);
  if (a == 3) tagged::PrintFields(c, Field::Value, n, kind.keyword, offset);
}

// A ref, the ints mode and k, then the fields the mode asks for.
void ReadN2Flav05(Conversion& c, const RecordKind& kind, std::int64_t offset) {
  if (!c.input.Has(8)) StopTruncated(kStatusColumn, kStatusRow, kind.keyword, offset);
  PrintFixed(c, kind, kStatusColumn, kStatusRow, offset);
  const auto mode = static_cast<std::int16_t>(PrintField(c, Field::Int));
  const auto k = static_cast<std::int16_t>(PrintField(c, Field::Int));
  Field role = Field::Value;
  std::int32_t count = 0;
  if (!n2::F05ModePart(mode, k, role, count)) {
    std::string message = "New mode: ";
    toolkit::AppendNumber(message, mode, 0);
    message.append(" in Flavor 5 at ");
    toolkit::AppendNumber(message, c.input.Offset(), 0);
    tagged::Stop(std::move(message));
  }
  tagged::PrintFields(c, role, count, kind.keyword, offset);
}

void ReadN2Special(Conversion& c, const RecordKind& kind, std::int64_t offset) {
  switch (kind.special) {
    case formats::Special::N2Flav02:
      ReadN2Flav02(c, kind, offset);
      break;
    case formats::Special::N2Flav05:
      ReadN2Flav05(c, kind, offset);
      break;
    default:
      // Kinds 1, 18, 19 and 20 have no known fields: their line holds the
      // keyword and the ID, so that they and the references to them survive.
      break;
  }
}

void ReadN2Flavors(Conversion& c, const tagged::Tag& tag) {
  tagged::ReadFlavors(c, tag.offset, {n2::kVariant, n2::kHeadSize, ReadN2Special});
}

}  // namespace

void ProcessN2File(Conversion& c) {
  toolkit::InitFiles(c.flavor, c.vertex, 2);
  tagged::PrintProcessing(c, "N2");
  // The sections can only stand in the order PREP, STRN, PRIM; each test
  // looks forward only.
  c.input.Seek(12);
  tagged::Tag tag = tagged::ReadTag(c);
  if (tag.value == n2::kTagPrep) {
    ReadN2Vertices(c, tag);
    tag = tagged::ReadTag(c);
  }
  if (tag.value == n2::kTagStrn) {
    ReadN2NeededFiles(c, tag);
    tag = tagged::ReadTag(c);
  }
  if (tag.value != n2::kTagPrim) tagged::StopWithoutPrim(c);
  ReadN2Flavors(c, tag);
  tagged::ShowDone(c);
}

}  // namespace unshape
