#include "ids/made_slot_file.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "commands/commands.hpp"
#include "fields/number_format.hpp"
#include "files/files.hpp"
#include "platform/cleanup.hpp"
#include "platform/files.hpp"
#include "stop/fatal.hpp"

namespace ids {

std::optional<toolkit::platform::MappedFile> OpenSlotFile(const std::string& path) {
  auto mapped = toolkit::platform::MappedFile::Open(path, kSlotFileSize);
  // A slot file cut short or left over from elsewhere is never used.
  if (mapped && static_cast<std::int64_t>(mapped->bytes().size()) != kSlotFileSize) return {};
  return mapped;
}

namespace {

// What is wrong with an offsets.tmp that cannot be mapped as a table.
std::string WhyNoSlotFile(const std::string& path) {
  using toolkit::platform::FileKind;
  switch (toolkit::platform::KindOf(path, toolkit::platform::Links::Refuse)) {
    case FileKind::Missing:
      return "slotfill made no " + path;
    case FileKind::Regular: {
      std::string why = path + " is not a table of ";
      toolkit::AppendNumber(why, kSlotCount, 0);
      why += " slots (";
      toolkit::AppendNumber(why, kSlotFileSize, 0);
      return why + " bytes)";
    }
    default:
      return path + " is not a regular file";
  }
}

}  // namespace

std::optional<std::int64_t> FirstUsedSlot(std::span<const std::uint8_t> slots) {
  // Compared a block at a time: the scan costs about what reading the
  // bytes costs.
  static constexpr std::size_t kBlock = 4096;
  static const auto empty = [] {
    std::array<std::uint8_t, kBlock> bytes;
    bytes.fill(0xFF);
    return bytes;
  }();
  for (std::size_t at = 0; at < slots.size(); at += kBlock) {
    const std::size_t n = std::min(kBlock, slots.size() - at);
    if (std::memcmp(slots.data() + at, empty.data(), n) == 0) continue;
    for (std::size_t i = at; i < at + n; ++i) {
      if (slots[i] != 0xFF) return static_cast<std::int64_t>(i / 4);
    }
  }
  return std::nullopt;
}

IdTable MadeSlotFile::Create(std::int64_t ids_below, const std::function<void()>& meanwhile) {
  // The signal handlers remove it too, should the run be interrupted: from
  // the start when slotfill creates it, once filled when it was there before.
  made_ = !toolkit::FileExists(kSlotFileName);
  if (made_) toolkit::platform::RegisterTemporary(kSlotFileName);
  toolkit::Slotfill slotfill;
  if (meanwhile) meanwhile();
  std::string why;
  if (!slotfill.Finished(&why)) {
    toolkit::StopRun("Couldn't create offsets.tmp", {}, {std::move(why)});
  }
  mapped_ = OpenSlotFile(kSlotFileName);
  if (!mapped_) toolkit::StopRun("Couldn't create offsets.tmp", {}, {WhyNoSlotFile(kSlotFileName)});
  if (!made_) toolkit::platform::RegisterTemporary(kSlotFileName);
  made_ = true;
  mapped_->PrepareForWriting(
      static_cast<std::size_t>(std::clamp<std::int64_t>(ids_below, 0, kSlotCount)) * 4);
  // A table that is not empty would give references to records that were
  // never registered an offset: slotfill's exit status is not enough.
  if (const auto used = FirstUsedSlot(mapped_->bytes())) {
    const std::uint8_t* p = mapped_->bytes().data() + 4 * *used;
    std::string why = std::string(kSlotFileName) + " is not empty: slot ";
    toolkit::AppendNumber(why, *used, 0);
    why += " holds ";
    toolkit::AppendNumber(why,
                          static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                                    static_cast<std::uint32_t>(p[3]) << 24),
                          0);
    why += ", where slotfill leaves every slot -1";
    toolkit::StopRun("Couldn't create offsets.tmp", {}, {std::move(why)});
  }
  return IdTable::InSlots(mapped_->bytes());
}

bool MadeSlotFile::Remove() {
  mapped_.reset();
  if (!made_) return true;
  made_ = false;
  toolkit::platform::UnregisterTemporary(kSlotFileName);
  return toolkit::DeleteQuietly(kSlotFileName);
}

}  // namespace ids
