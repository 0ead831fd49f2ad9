/*
 * Assembles binary data field by field, lowest byte first for numbers, and prepares text and dumps
 * for comparison. The Bytes methods here return the object itself, so a file can be written as one
 * chain and a size patched in afterwards.
 */
#include "support/fixture.hpp"

#include <cstdio>

namespace testing_support {

Bytes& Bytes::L(std::int64_t v) {
  // The conversion wraps modulo 2^32, so -1 is stored as FF FF FF FF.
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i)
    bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  return *this;
}

Bytes& Bytes::Ls(std::initializer_list<std::int64_t> vs) {
  for (auto v : vs)
    L(v);
  return *this;
}

Bytes& Bytes::I(std::int64_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  bytes_.push_back(static_cast<std::uint8_t>(u));
  bytes_.push_back(static_cast<std::uint8_t>(u >> 8));
  return *this;
}

Bytes& Bytes::B(std::uint8_t v) {
  bytes_.push_back(v);
  return *this;
}

Bytes& Bytes::Name8(std::string_view name) {
  // Names longer than eight characters are cut without an error.
  for (std::size_t i = 0; i < 8; ++i) {
    bytes_.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
  }
  return *this;
}

Bytes& Bytes::Text(std::string_view text) {
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  return *this;
}

Bytes& Bytes::Tag(std::string_view four) {
  // Reads four[3] down to four[0], so the tag must have at least four characters.
  for (int i = 3; i >= 0; --i)
    bytes_.push_back(static_cast<std::uint8_t>(four[i]));
  return *this;
}

Bytes& Bytes::PatchL(std::size_t offset, std::int64_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  // Nothing grows here: offset + 4 must lie within the bytes already written.
  for (int i = 0; i < 4; ++i)
    bytes_[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
  return *this;
}

std::string Crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Expects plain LF input; an existing CR LF would become CR CR LF.
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char buf[32];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Each 16 bytes start a new line with their hex offset: byte 16 follows "0010:".
    if (i % 16 == 0) {
      std::snprintf(buf, sizeof buf, "%s%04zx:", i ? "\n" : "", i);
      out += buf;
    }
    std::snprintf(buf, sizeof buf, " %02x", bytes[i]);
    out += buf;
  }
  return out;
}

}  // namespace testing_support
