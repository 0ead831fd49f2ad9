#pragma once
// A binary file built in memory. Writers put a zero where a size belongs,
// note the position, and patch it later: a patch is a write into the buffer,
// and the file is written once, whole, at the end.
//
// The buffer is kept larger than what has been written (its length is
// Size()), so that a field written at the end is a store and not a resize;
// Bytes() gives the buffer cut to exactly the bytes written.
//
// Or the bytes are handed on while the file is built (SpillTo): each time
// about a piece's worth has been added at the end, what was added goes to a
// Spill, which writes it to a file, for example, while the building goes
// on. A patch of bytes already handed on is handed on again at the end
// (FinishSpill), so that what the spill received, laid out by offset, is
// exactly Bytes().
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
  void Seek(std::size_t position) {
    EndPatch();
    // The bytes about to be patched must not be read by the spill meanwhile.
    if (spill_ != nullptr && position < spilled_) spill_->Settle();
    pos_ = position;
    patch_from_ = position;
  }
  void SeekEnd() {
    EndPatch();
    pos_ = size_;
  }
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
    if (limit_ - pos_ < n || pos_ > limit_) Grow(pos_ + n);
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
    limit_ = 0;  // the vector is the caller's to change: the next write looks at it again
    return buffer_;
  }
  void Reserve(std::size_t n) { buffer_.reserve(n); }
  // Reserve, with the pages of the first `touched` bytes of the memory
  // touched now (zeros) rather than as the bytes come: for a moment when the
  // process would otherwise wait. The rest is touched as the bytes come.
  void ReserveTouched(std::size_t n, std::size_t touched = SIZE_MAX) {
    buffer_.reserve(n);
    buffer_.resize(std::max(buffer_.size(), std::min(touched, buffer_.capacity())));
    SetLimit();
  }

  // Where the bytes go while they are written (see above).
  class Spill {
   public:
    virtual ~Spill() = default;
    // Takes bytes of the buffer at `offset` of the file. They stay as they
    // are, and where they are, until Settle returns.
    virtual void Take(std::size_t offset, std::span<const std::uint8_t> bytes) = 0;
    // Returns once every byte taken has been handed on.
    virtual void Settle() = 0;
  };
  // From now on, the bytes added at the end go to `spill` in pieces of
  // about `piece` bytes. `spill` must outlive the writer or FinishSpill.
  void SpillTo(Spill& spill, std::size_t piece);
  // Hands on the rest of the bytes and every patch of bytes handed on
  // before, and waits for the spill to settle; the writer keeps its bytes.
  void FinishSpill();
  // Stops handing bytes on, without handing on the rest (the spill must be
  // settled already).
  void StopSpill();

 private:
  void Put(const std::uint8_t* b, std::size_t n) {
    if (limit_ - pos_ < n || pos_ > limit_) Grow(pos_ + n);
    std::memcpy(buffer_.data() + pos_, b, n);
    pos_ += n;
    size_ = std::max(size_, pos_);
  }
  // Room up to `end` at least, the new bytes zero: within the memory
  // already taken (Reserve) in steps, so that pages are touched as they are
  // written, and beyond it by doubling. A piece that is due is spilled first.
  void Grow(std::size_t end);
  // The writes up to limit_ need no look at the buffer's length or the spill.
  void SetLimit() {
    limit_ = spill_ == nullptr ? buffer_.size() : std::min(buffer_.size(), std::max(due_, pos_));
  }
  // A patch that changed bytes already handed on is noted, to be handed on
  // again.
  void EndPatch();

  static constexpr std::size_t kNoPatch = static_cast<std::size_t>(-1);
  struct Range {
    std::size_t from;
    std::size_t to;
  };

  std::vector<std::uint8_t> buffer_;  // the bytes written, then zeros
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  std::size_t limit_ = 0;
  // While spilling: the bytes below spilled_ are handed on; the next piece
  // is due once the end passes due_; a patch started at patch_from_.
  Spill* spill_ = nullptr;
  std::size_t piece_ = 0;
  std::size_t spilled_ = 0;
  std::size_t due_ = 0;
  std::size_t patch_from_ = kNoPatch;
  std::vector<Range> patched_;
};

}  // namespace toolkit
