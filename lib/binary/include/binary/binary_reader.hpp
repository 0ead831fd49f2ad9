#pragma once
// A binary file read whole into memory, with one current byte position.
// Fields are little-endian; a read beyond the end yields zero for every
// missing byte, so a damaged file can always be walked to its end.
#include <cstdint>
#include <span>
#include <string>

namespace toolkit {

class BinaryReader {
 public:
  explicit BinaryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // The file size.
  std::int32_t Size() const { return static_cast<std::int32_t>(bytes_.size()); }
  // The current byte position (GetOffset).
  std::int32_t Offset() const { return static_cast<std::int32_t>(pos_); }
  // Any position: reads outside the file give zeros.
  void Seek(std::int64_t position) { pos_ = position; }
  // Moves on by `n` bytes from wherever the position is, beyond the end too.
  void Skip(std::int64_t n) { pos_ += n; }
  // True once the position has reached the size (End(file, size) == 1).
  bool End() const { return pos_ >= static_cast<std::int64_t>(bytes_.size()); }
  // True when n more bytes lie before the end of the file.
  bool Has(std::int64_t n) const {
    return pos_ >= 0 && n >= 0 && pos_ + n <= static_cast<std::int64_t>(bytes_.size());
  }

  std::uint8_t ReadShort() { return ByteAt(pos_++); }
  char ReadChar() { return static_cast<char>(ReadShort()); }
  std::int16_t ReadInt() {
    const auto lo = ByteAt(pos_), hi = ByteAt(pos_ + 1);
    pos_ += 2;
    return static_cast<std::int16_t>(lo | (hi << 8));
  }
  std::int32_t ReadLong() {
    std::uint32_t v;
    if (pos_ >= 0 && pos_ + 4 <= static_cast<std::int64_t>(bytes_.size())) {
      const auto* p = bytes_.data() + pos_;
      v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    } else {
      v = ByteAt(pos_) | (ByteAt(pos_ + 1) << 8) | (ByteAt(pos_ + 2) << 16) |
          (static_cast<std::uint32_t>(ByteAt(pos_ + 3)) << 24);
    }
    pos_ += 4;
    return static_cast<std::int32_t>(v);
  }
  // values.size() longs in a row, as that many ReadLong calls would read them.
  void ReadLongs(std::span<std::int32_t> values) {
    if (!Has(4 * static_cast<std::int64_t>(values.size()))) {
      for (auto& v : values)
        v = ReadLong();
      return;
    }
    const std::uint8_t* p = bytes_.data() + pos_;
    for (auto& v : values) {
      v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                    (static_cast<std::uint32_t>(p[3]) << 24));
      p += 4;
    }
    pos_ += 4 * static_cast<std::int64_t>(values.size());
  }
  // Reads long after long until one satisfies stop(v) or the end of the
  // file is reached, and returns the last long read (0 when none was):
  // "v = 0; while (!stop(v) && !End()) v = ReadLong();" without a bounds
  // check per long.
  template <typename Stop>
  std::int32_t ReadLongsUntil(Stop stop) {
    const auto size = static_cast<std::int64_t>(bytes_.size());
    std::int32_t v = 0;
    if (pos_ >= 0) {
      const std::uint8_t* const data = bytes_.data();
      while (pos_ + 4 <= size) {
        const std::uint8_t* p = data + pos_;
        pos_ += 4;
        v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                      (static_cast<std::uint32_t>(p[3]) << 24));
        if (stop(v)) return v;
      }
    }
    while (!End()) {
      v = ReadLong();
      if (stop(v)) break;
    }
    return v;
  }
  // The long at a position, leaving the current position as it is.
  std::int32_t LongAt(std::int64_t position) const {
    BinaryReader probe(bytes_);
    probe.Seek(position);
    return probe.ReadLong();
  }
  // A zero-ended name read whole (the end of the file ends it too); the
  // position ends just past its zero.
  std::string ReadName();
  // An 8-byte short name field: its characters up to the first zero.
  std::string ReadShortName();

 private:
  std::uint8_t ByteAt(std::int64_t position) const {
    return position >= 0 && position < static_cast<std::int64_t>(bytes_.size())
               ? bytes_[static_cast<std::size_t>(position)]
               : 0;
  }

  std::span<const std::uint8_t> bytes_;
  std::int64_t pos_ = 0;
};

}  // namespace toolkit
