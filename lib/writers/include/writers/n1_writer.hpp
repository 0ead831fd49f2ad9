#pragma once
// The N1 writer: builds an N1 3DO file from flavor.def and vertex.def in
// one forward pass and a final patch.
//
//   Creating Header   the NUM and FIL lines at the top of flavor.def: two
//                     placeholder longs, the three counts, 8-byte names
//   Reading Vertices  the V01, V02 and F00 lines of vertex.def, with one
//                     zero long before the first of them
//   Reading Flavors   the flavor lines of flavor.def, in text order
//   Updating Header   the record-area size and the last record's offset
//
// Every record registers its ID in the table before its first byte is
// written, and every reference is written as the new offset of the record
// it names, which must stand before it (or be the record itself).
//
// trackfit rebuilds its N1 objects with the same writer: its own step lines,
// the lenient mode, and a hook that writes the F11 lists it lengthens.
#include <cstdint>
#include <functional>
#include <string_view>

#include "binary/binary_writer.hpp"
#include "console/steps.hpp"
#include "console/warnings.hpp"
#include "ids/id_table.hpp"
#include "text/text_reader.hpp"

namespace reshape {

// Writes the count and entries of an F11 after its code has been written;
// `id` is the F11's ID.
using Flav11Writer = std::function<void(toolkit::BinaryWriter& out, toolkit::TextReader& flavor,
                                        IdTable& table, std::int32_t id)>;

// The four steps, as reported to toolkit::StepEvents. The vertices and the
// flavors report how much of their file was read after each record.
enum class N1BuildStep { Header, Vertices, Flavors, HeaderUpdate };

struct N1WriteOptions {
  // Lenient: a word that is no keyword is passed over instead of stopping
  // the run, and a FIL line before the NUM line is taken as a name. Numbers,
  // IDs and references are checked all the same.
  bool lenient = false;
  // Writes F11 bodies in place of the plain copy; empty: the plain copy.
  Flav11Writer flav11;
  // Where to note what unshape would not show back as it was written (an ID
  // given twice, a vertex record no flavor names, a value it would read as
  // a flavor code); null: nothing is checked.
  toolkit::Warnings* warnings = nullptr;
};

// The four steps. `vertex` stands just after its type line (or, when
// lenient, anywhere before its records); `flavor` at its first byte.
void WriteN1Object(toolkit::StepEvents& steps, toolkit::BinaryWriter& out,
                   toolkit::TextReader& flavor, toolkit::TextReader& vertex, IdTable& table,
                   const N1WriteOptions& options);

}  // namespace reshape
