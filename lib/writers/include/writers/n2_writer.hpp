#pragma once
// The N2 writer: builds an N2 3DO file from flavor.def and vertex.def in
// one forward pass, each section's placeholders patched as soon as the
// section is complete.
//
//   Creating Header     magic, reserved long, total size (patched last)
//   Reading Vertices    PREP: one 16-byte entry per VTX line
//   Reading File Names  STRN: the FIL words with their zero bytes, the end
//                       byte 0xFF, blanks up to a multiple of 4
//   Reading Flavors     PRIM: length, last-flavor long (the record base),
//                       then each flavor's code, head byte 0 and body
//   Updating Header     blanks up to a multiple of 4, the total size
//
// The PREP and STRN sections are written only when they have content; the
// PRIM section always. Only flavors carry IDs: each registers just before
// its code, and every reference is written as the new ID of the flavor it
// names, which must stand before it (or be the flavor itself).
#include "binary/binary_writer.hpp"
#include "console/steps.hpp"
#include "console/warnings.hpp"
#include "ids/id_table.hpp"
#include "text/text_reader.hpp"

namespace writers {

// The five steps, as reported to toolkit::StepEvents; the flavors report
// how much of flavor.def was read after each record.
enum class N2BuildStep { Header, Vertices, FileNames, Flavors, HeaderUpdate };

// The five steps. `vertex` stands just after its type line, `flavor` at its
// first byte. An ID given twice is noted in `warnings`, when given (unshape
// lists every N2 record, so nothing else is lost on the way back).
void WriteN2Object(toolkit::StepEvents& steps, toolkit::BinaryWriter& out,
                   toolkit::TextReader& flavor, toolkit::TextReader& vertex, ids::IdTable& table,
                   toolkit::Warnings* warnings = nullptr);

}  // namespace writers
