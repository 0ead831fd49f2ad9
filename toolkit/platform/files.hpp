#pragma once
// The file system as the programs need it, the same on Linux, macOS and
// Windows (where names are UTF-8 in the program and wide in the system).
#include <cstdio>
#include <optional>
#include <string>

namespace toolkit::platform {

// fopen with a UTF-8 name.
std::FILE* OpenFile(const std::string& path, const char* mode);
// Creates a new file that did not exist before (never opens an existing
// name), named after `target` in the same folder, open for binary writing.
// Returns the file and its name, or nothing when no such file can be made.
struct NewFile {
  std::FILE* file;
  std::string path;
};
std::optional<NewFile> CreateExclusiveBeside(const std::string& target);
// Renames `from` over `to`, replacing `to` in one step; false on failure.
bool RenameReplacing(const std::string& from, const std::string& to);
bool Remove(const std::string& path);
bool Exists(const std::string& path);
// Writes the file's data to the disk before it is renamed into place.
bool SyncFile(std::FILE* file);

}  // namespace toolkit::platform
