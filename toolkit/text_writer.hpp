#pragma once
// Buffered text output for the definition files. Lines end with CR LF. The
// text goes to disk in large blocks, always at a line end, so a fatal stop
// keeps every line written so far (the destructor writes out the rest).
#include <cstdio>
#include <string>
#include <string_view>

namespace toolkit {

class TextWriter {
 public:
  // Creates the file, or empties an existing one (OpenFileWrite); a file that
  // cannot be created is a FileError.
  explicit TextWriter(std::string path);
  // Keeps the text in memory only (tests); see Text().
  TextWriter();
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // The line being built: append fields to it (AppendField and friends).
  std::string& Buffer() { return buffer_; }
  void Write(std::string_view text) { buffer_.append(text); }
  // Ends the line with CR LF.
  void EndLine();
  // Writes out the rest and closes the file; a failed write is a WriteError.
  void Close();

  const std::string& path() const { return path_; }
  // Everything written, for a writer kept in memory.
  const std::string& Text() const { return buffer_; }

 private:
  void WriteOut();

  std::string path_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace toolkit
