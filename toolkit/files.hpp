#pragma once
// File access of the converters: whole files in, whole files out.
//
// Inputs are read into memory at once. A binary output is finished in memory
// and then put in place by writing a temporary file beside it, created
// exclusively, and renaming it over the target: the user's file is either
// the old one or the complete new one, never a half-written one.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace toolkit {

// Inputs of 2 GiB or more are refused: every size and position of the
// formats is a signed 32-bit value.
inline constexpr std::int64_t kMaxInputSize = 0x7FFFFFFF;

// The whole file; FileError when it cannot be opened or read, QuickEnd at
// (0, 0) when it is 2 GiB or larger.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
// The same, as text (a definition file).
std::string ReadWholeText(const std::string& path);
// GetFileSize: opens the file as ReadWholeFile would; FileError when it
// cannot be opened.
std::int32_t GetFileSize(const std::string& path);
// True when the file exists (whatever it holds).
bool FileExists(const std::string& path);

// Puts `bytes` in place as `path`: writes them to a new temporary file in
// the same folder and renames it over `path`. Failures: FileError (the
// folder cannot take a new file) or WriteError (a write or the rename
// failed); the temporary file is removed and `path` is left as it was.
void ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes);

// A finished temporary file that has not been put in place yet. The
// destructor removes it unless Commit() renamed it over its target. trackfit
// stages its three files this way and commits them only when all are ready.
class StagedFile {
 public:
  // Writes `bytes` to a new, exclusively created temporary file beside `target`.
  StagedFile(std::string target, std::span<const std::uint8_t> bytes);
  // Takes over an existing finished file (for example one that another
  // program wrote) as the replacement of `target`.
  static StagedFile Adopt(std::string finished, std::string target);
  ~StagedFile();
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  StagedFile(const StagedFile&) = delete;

  const std::string& temp_path() const { return temp_; }
  const std::string& target() const { return target_; }
  // Renames the temporary file over the target; WriteError on failure.
  void Commit();

 private:
  StagedFile() = default;
  std::string target_;
  std::string temp_;
  bool committed_ = false;
};

// Removes a file if it is there ("del X > nul"); true when it is gone.
bool RemoveFile(const std::string& path);

}  // namespace toolkit
