#include "reshape/made_slot_file.hpp"

#include "toolkit/commands.hpp"
#include "toolkit/files.hpp"
#include "toolkit/platform/cleanup.hpp"

namespace reshape {

IdTable MadeSlotFile::Create(int column, int row) {
  // The signal handlers remove it too, should the run be interrupted: from
  // the start when slotfill creates it, once filled when it was there before.
  made_ = !toolkit::FileExists(kSlotFileName);
  if (made_) toolkit::platform::RegisterTemporary(kSlotFileName);
  IdTable table = IdTable::Create(column, row);
  if (!made_) toolkit::platform::RegisterTemporary(kSlotFileName);
  made_ = true;
  return table;
}

bool MadeSlotFile::Remove() {
  if (!made_) return true;
  made_ = false;
  toolkit::platform::UnregisterTemporary(kSlotFileName);
  return toolkit::DeleteQuietly(kSlotFileName);
}

}  // namespace reshape
