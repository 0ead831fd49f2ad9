#pragma once
// The offsets.tmp that a run of reshape or trackfit made, and only that one,
// removed when the run ends whatever the way it ends; and the ID table kept
// in it.
//
// The file is the run's from the moment slotfill is started, unless one was
// there already (slotfill replaces it; when it cannot, a read-only one say,
// the old file is someone else's and stays), and in any case once the table
// made from it is open. The file is mapped while the table is in use and
// unmapped before it is removed; a table taken from Create must not be used
// after Remove.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "ids/id_table.hpp"
#include "platform/mapped_file.hpp"

namespace ids {

// Maps a slot file: a regular file of exactly kSlotFileSize bytes, reached
// without a link. Nothing when it is anything else or cannot be mapped.
std::optional<toolkit::platform::MappedFile> OpenSlotFile(const std::string& path);

// The IDs an object's definition text is expected to use lie below this:
// unshape names each record by its offset, and an object takes about a
// third of its text (half is counted). Only a matter of time: IDs above it
// work all the same.
inline std::int64_t IdsBelow(std::int64_t text_size) {
  return text_size / 2;
}

// The first slot of a table that is not empty (-1), if any.
std::optional<std::int64_t> FirstUsedSlot(std::span<const std::uint8_t> slots);

class MadeSlotFile {
 public:
  MadeSlotFile() = default;
  // After a stop: removes the file if it is the run's, silently.
  ~MadeSlotFile() { Remove(); }
  MadeSlotFile(const MadeSlotFile&) = delete;
  MadeSlotFile& operator=(const MadeSlotFile&) = delete;

  // Runs slotfill and gives the table in the offsets.tmp it made, noting
  // whose file it is. `meanwhile`, when given, is done while slotfill runs:
  // work that needs neither the table nor the screen. The slots of the IDs
  // below `ids_below` are made ready for writing at once (see IdsBelow).
  // When slotfill cannot be started or fails, or the file is not there with
  // its full size and every slot empty, the run stops with "Couldn't create
  // offsets.tmp" and a line that says why.
  IdTable Create(std::int64_t ids_below = 0, const std::function<void()>& meanwhile = {});

  // True while offsets.tmp is the run's to remove.
  bool made() const { return made_; }
  const char* path() const { return kSlotFileName; }

  // Unmaps the table and removes offsets.tmp if it is the run's. True when
  // it is gone, or was never the run's; false when it could not be removed.
  bool Remove();

 private:
  bool made_ = false;
  std::optional<toolkit::platform::MappedFile> mapped_;
};

}  // namespace ids
