#pragma once
// The N2 writer: builds an N2 3DO file from flavor.def and vertex.def.
#include "reshape/id_table.hpp"
#include "toolkit/binary_writer.hpp"
#include "toolkit/screen.hpp"
#include "toolkit/text_reader.hpp"

namespace reshape {

void ProcessN2File(toolkit::Screen& screen, toolkit::BinaryWriter& out, toolkit::TextReader& flavor,
                   toolkit::TextReader& vertex, IdTable& table);

}  // namespace reshape
