#pragma once
// A binary file built in memory. Writers put a zero where a size belongs,
// note the position, and patch it later: a patch is a write into the buffer,
// and the file is written once, whole, at the end.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace toolkit {

class BinaryWriter {
 public:
  // GetOffset: the current byte position.
  std::int32_t Offset() const { return static_cast<std::int32_t>(pos_); }
  void Seek(std::size_t position) { pos_ = position; }
  void SeekEnd() { pos_ = bytes_.size(); }
  std::size_t Size() const { return bytes_.size(); }

  void WriteLong(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                               static_cast<std::uint8_t>(u >> 16),
                               static_cast<std::uint8_t>(u >> 24)};
    WriteBytes(b);
  }
  void WriteInt(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
    WriteBytes(b);
  }
  // One byte: the low 8 bits.
  void WriteShort(std::uint8_t v) { WriteBytes(std::span<const std::uint8_t>(&v, 1)); }
  // The characters, then zero bytes up to 8 (a name of 8 characters has none).
  void WriteShortName(std::string_view name);
  void WriteText(std::string_view text) {
    WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }
  void WriteBytes(std::span<const std::uint8_t> b) {
    if (pos_ == bytes_.size()) {
      bytes_.insert(bytes_.end(), b.begin(), b.end());
    } else {
      if (pos_ + b.size() > bytes_.size()) bytes_.resize(pos_ + b.size());
      std::copy(b.begin(), b.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_));
    }
    pos_ += b.size();
  }

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }
  void Reserve(std::size_t n) { bytes_.reserve(n); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace toolkit
