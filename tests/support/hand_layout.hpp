#pragma once
// Files laid out by hand: each piece is a label and a list of fields in a
// small notation, and the pieces are assembled in the order given. The
// notation knows nothing of the record kinds: every byte is spelt out.
//
//   123  -1  0x80000004   a long (its low 32 bits, little-endian)
//   i:300                 an int (16 bits, little-endian)
//   b:0xFF                one byte
//   h:4D495250            raw bytes, in the order written
//   t:A.BMP               the characters as they are
//   n:TRACK               an 8-byte name field, zero-filled
//   ^                     the record base is here (takes no bytes)
//   @name  @name+4        a long: the offset of piece `name` from the record base
//   @@name @@name-12      a long: the offset of piece `name` from the file's start
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace testing_support {

struct HandPiece {
  std::string label;  // may be empty
  std::string fields;
};

struct HandFile {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> starts;  // where each piece begins
  // The index of the piece that holds byte `offset` (the last piece for an
  // offset at or past the end).
  std::size_t PieceAt(std::size_t offset) const;
};

// The bytes of the pieces in order; a malformed field or an unknown label
// throws std::invalid_argument.
HandFile AssembleByHand(std::span<const HandPiece> pieces);

}  // namespace testing_support
