#pragma once
// The N1 writer: builds an N1 3DO object in one forward pass and a final
// patch, from flavor.def and vertex.def (reshape) or from the N1 object
// model (trackfit).
//
//   Creating Header   two placeholder longs, the three counts, 8-byte names
//   Reading Vertices  the V01, V02 and F00 records, with one zero long
//                     before the first of them
//   Reading Flavors   the flavors, in the order of flavor.def
//   Updating Header   the record-area size and the last record's offset
//
// Every record registers its ID in the table before its first byte is
// written, and every reference is written as the new offset of the record
// it names, which must stand before it (or be the record itself).
//
// A stop names the line of the definition text that causes it: for text,
// the line it was read from; for the model, the line unshape prints for the
// record (readers::PrintedPlaces), so that both say the same of one object.
#include <cstdint>
#include <string>

#include "binary/binary_writer.hpp"
#include "console/steps.hpp"
#include "console/warnings.hpp"
#include "ids/id_table.hpp"
#include "n1object/n1_object.hpp"
#include "text/text_reader.hpp"
#include "writers/lengthened_lists.hpp"

namespace writers {

// The four steps, as reported to toolkit::StepEvents. The vertices and the
// flavors report how far they are after each record.
enum class N1BuildStep { Header, Vertices, Flavors, HeaderUpdate };

// What a word of the text that is no keyword does.
enum class UnknownWords { Stop, PassOver };

struct N1WriteOptions {
  // PassOver: a word that is no keyword is passed over instead of stopping
  // the run, and a FIL line before the NUM line is taken as a name. Numbers,
  // IDs and references are checked all the same.
  UnknownWords unknown_words = UnknownWords::Stop;
  // The F11 lists written lengthened; none by default.
  LengthenedLists lengthened;
  // Where to note what unshape would not show back as it was written (an ID
  // given twice, a vertex record no flavor names, a value it would read as
  // a flavor code); null: nothing is checked.
  toolkit::Warnings* warnings = nullptr;
};

// From the text. `vertex` stands just after its type line (or, when
// unknown words are passed over, anywhere before its records); `flavor` at
// its first byte.
void WriteN1Object(toolkit::StepEvents& steps, toolkit::BinaryWriter& out,
                   toolkit::TextReader& flavor, toolkit::TextReader& vertex, ids::IdTable& table,
                   const N1WriteOptions& options);

// The names a stop gives the two definition files of a model.
struct DefinitionNames {
  std::string flavor = "flavor.def";
  std::string vertex = "vertex.def";
};

// From the model. Returns nothing; the object is in `out`.
void WriteN1Object(toolkit::StepEvents& steps, toolkit::BinaryWriter& out,
                   const n1object::N1Object& model, const DefinitionNames& names,
                   ids::IdTable& table, const N1WriteOptions& options);

// The room the object of `model` takes before lists are lengthened.
std::size_t N1ObjectSize(const n1object::N1Object& model);

}  // namespace writers
