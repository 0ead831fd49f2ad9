#pragma once
// Small binary fixtures written in the test itself: a list of fields that
// assembles a 3DO or TRK file byte for byte.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class Bytes {
 public:
  Bytes& L(std::int64_t v);  // one little-endian long (low 32 bits)
  Bytes& Ls(std::initializer_list<std::int64_t> vs);
  Bytes& I(std::int64_t v);             // one little-endian int (low 16 bits)
  Bytes& B(std::uint8_t v);             // one byte
  Bytes& Name8(std::string_view name);  // an 8-byte zero-filled name field
  Bytes& Text(std::string_view text);   // the characters as they are
  Bytes& Tag(std::string_view four);    // a section tag: "PRIM" stored reversed
  std::size_t size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  operator const std::vector<std::uint8_t>&() const { return bytes_; }
  // Overwrites the long at `offset` (patching sizes after the fact).
  Bytes& PatchL(std::size_t offset, std::int64_t v);

 private:
  std::vector<std::uint8_t> bytes_;
};

// The definition-file text with LF line ends turned into CR LF, so that
// expected texts can be written plainly in the tests.
std::string Crlf(std::string_view text);

// A readable hex dump, for failure messages.
std::string Hex(const std::vector<std::uint8_t>& bytes);

}  // namespace testing_support
