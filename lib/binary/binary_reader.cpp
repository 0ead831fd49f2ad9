/*
 * Reads names byte by byte, zero-ended or in fixed 8-byte fields.
 */
#include "binary/binary_reader.hpp"

namespace toolkit {

std::string BinaryReader::ReadName() {
  std::string name;
  for (;;) {
    const char c = ReadChar();
    if (c == '\0') break;
    name.push_back(c);
  }
  return name;
}

std::string BinaryReader::ReadShortName() {
  std::string name;
  for (int i = 0; i < 8; ++i) {
    const char c = ReadChar();
    if (c == '\0') {
      // With the zero at i = 2, three bytes are read and five skipped.
      pos_ += 7 - i;
      break;
    }
    name.push_back(c);
  }
  return name;
}

}  // namespace toolkit
