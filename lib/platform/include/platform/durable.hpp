#pragma once
// What a change that must survive a crash or a power cut needs of the file
// system: data and folder entries on the disk before the next step, and a
// second name for a file that is about to be replaced.
#include <string>

namespace toolkit::platform {

// Writes the file's data to the disk; false when it cannot be opened or
// synced.
bool SyncPath(const std::string& path);
// Writes the folder's entries (renames, new and removed names) to the
// disk. Nothing to do on Windows, where every rename is written through.
void SyncFolder(const std::string& folder);

// Keeps the file's present content reachable under the new name `backup`
// (which must not exist): a hard link, or a synced copy where the file
// system has none. False when neither can be made.
bool MakeBackup(const std::string& path, const std::string& backup);

}  // namespace toolkit::platform
