#include "reshape/made_slot_file.hpp"

#include "toolkit/commands.hpp"
#include "toolkit/files.hpp"

namespace reshape {

IdTable MadeSlotFile::Create(int column, int row) {
  made_ = !toolkit::FileExists(kSlotFileName);
  IdTable table = IdTable::Create(column, row);
  made_ = true;
  return table;
}

bool MadeSlotFile::Remove() {
  if (!made_) return true;
  made_ = false;
  return toolkit::DeleteQuietly(kSlotFileName);
}

}  // namespace reshape
