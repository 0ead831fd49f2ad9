#include "binary/binary_writer.hpp"

namespace toolkit {

void BinaryWriter::WriteShortName(std::string_view name) {
  std::uint8_t field[8] = {};
  const std::size_t n = name.size() < 8 ? name.size() : 8;
  for (std::size_t i = 0; i < n; ++i)
    field[i] = static_cast<std::uint8_t>(name[i]);
  WriteBytes(field);
}

void BinaryWriter::Grow(std::size_t end) {
  // A piece is handed on only from the end of the bytes, outside a patch,
  // and only once it is about half a piece at least.
  if (spill_ != nullptr && pos_ == size_ && patch_from_ == kNoPatch &&
      pos_ - spilled_ >= piece_ / 2) {
    spill_->Take(spilled_,
                 std::span<const std::uint8_t>(buffer_).subspan(spilled_, pos_ - spilled_));
    spilled_ = pos_;
    due_ = end + piece_;
  }
  if (end > buffer_.size()) {
    // Past the memory taken the bytes move: the spill must be done with them.
    if (spill_ != nullptr && end > buffer_.capacity()) spill_->Settle();
    constexpr std::size_t kStep = 1 << 16;
    std::size_t size = std::max({end, 2 * buffer_.size(), kStep});
    if (end <= buffer_.capacity())
      size = std::min(std::max(end, buffer_.size() + kStep), buffer_.capacity());
    buffer_.resize(size);
  }
  SetLimit();
}

void BinaryWriter::EndPatch() {
  if (patch_from_ != kNoPatch && patch_from_ < spilled_ && pos_ > patch_from_) {
    patched_.push_back({patch_from_, std::min(pos_, spilled_)});
  }
  patch_from_ = kNoPatch;
}

void BinaryWriter::SpillTo(Spill& spill, std::size_t piece) {
  EndPatch();
  spill_ = &spill;
  piece_ = std::max<std::size_t>(piece, 2);
  spilled_ = 0;
  due_ = piece_;
  patched_.clear();
  SetLimit();
}

void BinaryWriter::FinishSpill() {
  EndPatch();
  if (spill_ == nullptr) return;
  const std::span<const std::uint8_t> bytes(buffer_.data(), size_);
  for (const Range& r : patched_)
    spill_->Take(r.from, bytes.subspan(r.from, r.to - r.from));
  if (size_ > spilled_) spill_->Take(spilled_, bytes.subspan(spilled_));
  spill_->Settle();
  spill_ = nullptr;
  patched_.clear();
  SetLimit();
}

void BinaryWriter::StopSpill() {
  spill_ = nullptr;
  patch_from_ = kNoPatch;
  patched_.clear();
  SetLimit();
}

}  // namespace toolkit
