/*
 * Lays out fixed 8-byte name fields for the in-memory writer.
 */
#include "toolkit/binary_writer.hpp"

namespace toolkit {

void BinaryWriter::WriteShortName(std::string_view name) {
  std::uint8_t field[8] = {};
  // A longer name loses everything after its eighth byte.
  const std::size_t n = name.size() < 8 ? name.size() : 8;
  for (std::size_t i = 0; i < n; ++i)
    field[i] = static_cast<std::uint8_t>(name[i]);
  WriteBytes(field);
}

}  // namespace toolkit
