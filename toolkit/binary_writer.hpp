#pragma once
// A binary file built in memory. Writers put a zero where a size belongs,
// note the position, and patch it later: a patch is a write into the buffer,
// and the file is written once, whole, at the end.
//
// The buffer is kept larger than what has been written (its length is
// Size()), so that a field written at the end is a store and not a resize;
// Bytes() gives the buffer cut to exactly the bytes written.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace toolkit {

class BinaryWriter {
 public:
  // GetOffset: the current byte position.
  std::int32_t Offset() const { return static_cast<std::int32_t>(pos_); }
  // Any position; writing past the end fills the gap with zeros.
  void Seek(std::size_t position) { pos_ = position; }
  void SeekEnd() { pos_ = size_; }
  std::size_t Size() const { return size_; }

  void WriteLong(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                               static_cast<std::uint8_t>(u >> 16),
                               static_cast<std::uint8_t>(u >> 24)};
    Put(b, 4);
  }
  // The longs one after the other, as that many WriteLong calls would.
  void WriteLongs(std::span<const std::int32_t> values) {
    if (values.empty()) return;
    const std::size_t n = 4 * values.size();
    if (buffer_.size() - pos_ < n || pos_ > buffer_.size()) Grow(pos_ + n);
    std::uint8_t* p = buffer_.data() + pos_;
    for (const std::int32_t v : values) {
      const auto u = static_cast<std::uint32_t>(v);
      p[0] = static_cast<std::uint8_t>(u);
      p[1] = static_cast<std::uint8_t>(u >> 8);
      p[2] = static_cast<std::uint8_t>(u >> 16);
      p[3] = static_cast<std::uint8_t>(u >> 24);
      p += 4;
    }
    pos_ += n;
    size_ = std::max(size_, pos_);
  }
  void WriteInt(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
    Put(b, 2);
  }
  // One byte: the low 8 bits.
  void WriteShort(std::uint8_t v) { Put(&v, 1); }
  // The characters, then zero bytes up to 8 (a name of 8 characters has none).
  void WriteShortName(std::string_view name);
  void WriteText(std::string_view text) {
    WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }
  void WriteBytes(std::span<const std::uint8_t> b) {
    if (!b.empty()) Put(b.data(), b.size());
  }

  // The bytes written, exactly.
  std::vector<std::uint8_t>& Bytes() {
    buffer_.resize(size_);
    return buffer_;
  }
  void Reserve(std::size_t n) { buffer_.reserve(n); }
  // Reserve, with every page of the memory touched now (zeros) rather than
  // as the bytes come: for a moment when the process would otherwise wait.
  void ReserveTouched(std::size_t n) {
    buffer_.reserve(n);
    buffer_.resize(buffer_.capacity());
  }

 private:
  void Put(const std::uint8_t* b, std::size_t n) {
    if (buffer_.size() - pos_ < n || pos_ > buffer_.size()) Grow(pos_ + n);
    std::memcpy(buffer_.data() + pos_, b, n);
    pos_ += n;
    size_ = std::max(size_, pos_);
  }
  // Room up to `end` at least, the new bytes zero: within the memory
  // already taken (Reserve) in steps, so that pages are touched as they are
  // written, and beyond it by doubling.
  void Grow(std::size_t end) {
    constexpr std::size_t kStep = 1 << 16;
    std::size_t size = std::max({end, 2 * buffer_.size(), kStep});
    if (end <= buffer_.capacity())
      size = std::min(std::max(end, buffer_.size() + kStep), buffer_.capacity());
    buffer_.resize(size);
  }

  std::vector<std::uint8_t> buffer_;  // the bytes written, then zeros
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
};

}  // namespace toolkit
