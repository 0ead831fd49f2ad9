#pragma once
// The offsets.tmp that a run of reshape or trackfit made, and only that one,
// removed when the run ends whatever the way it ends.
//
// The file is the run's from the moment slotfill is started, unless one was
// there already (slotfill replaces it; when it cannot, a read-only one say,
// the old file is someone else's and stays), and in any case once the table
// made from it is open. The table must be closed (unmapped) before the file
// is removed, so this object is made before the table and outlives it.
#include <string>

#include "reshape/id_table.hpp"

namespace reshape {

class MadeSlotFile {
 public:
  MadeSlotFile() = default;
  // After a stop: removes the file if it is the run's, silently.
  ~MadeSlotFile() { Remove(); }
  MadeSlotFile(const MadeSlotFile&) = delete;
  MadeSlotFile& operator=(const MadeSlotFile&) = delete;

  // IdTable::Create (slotfill, then the table), noting whose file it is.
  IdTable Create(int column, int row);

  // True while offsets.tmp is the run's to remove.
  bool made() const { return made_; }
  const char* path() const { return kSlotFileName; }

  // Removes offsets.tmp if it is the run's. True when it is gone, or was
  // never the run's; false when it could not be removed.
  bool Remove();

 private:
  bool made_ = false;
};

}  // namespace reshape
