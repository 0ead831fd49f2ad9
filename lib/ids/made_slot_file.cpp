#include "ids/made_slot_file.hpp"

#include <algorithm>

#include "commands/commands.hpp"
#include "files/files.hpp"
#include "platform/cleanup.hpp"
#include "stop/fatal.hpp"

namespace reshape {

std::optional<toolkit::platform::MappedFile> OpenSlotFile(const std::string& path) {
  auto mapped = toolkit::platform::MappedFile::Open(path, kSlotFileSize);
  // A slot file cut short or left over from elsewhere is never used.
  if (mapped && static_cast<std::int64_t>(mapped->bytes().size()) != kSlotFileSize) return {};
  return mapped;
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
    toolkit::QuickEnd("Couldn't create offsets.tmp", {}, {std::move(why)});
  }
  mapped_ = OpenSlotFile(kSlotFileName);
  if (!mapped_) toolkit::QuickEnd("Couldn't create offsets.tmp");
  if (!made_) toolkit::platform::RegisterTemporary(kSlotFileName);
  made_ = true;
  mapped_->PrepareForWriting(
      static_cast<std::size_t>(std::clamp<std::int64_t>(ids_below, 0, kSlotCount)) * 4);
  return IdTable::InSlots(mapped_->bytes());
}

bool MadeSlotFile::Remove() {
  mapped_.reset();
  if (!made_) return true;
  made_ = false;
  toolkit::platform::UnregisterTemporary(kSlotFileName);
  return toolkit::DeleteQuietly(kSlotFileName);
}

}  // namespace reshape
