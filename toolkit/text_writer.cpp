/*
 * Text gathers in one string and goes to disk when a line end finds at least kBlock bytes there;
 * Close or the destructor writes the remainder. A writer made without a path has no file, so its
 * string simply keeps growing.
 */
#include "toolkit/text_writer.hpp"

#include "toolkit/fatal.hpp"
#include "toolkit/files.hpp"

namespace toolkit {
TextWriter::TextWriter(std::string path) : path_(std::move(path)) {
  file_ = CreateOwnFile(path_);
  buffer_.reserve(kBlock + LineWriter::kStep + 4096);
}

TextWriter::TextWriter() = default;

TextWriter::~TextWriter() {
  if (file_ == nullptr) return;
  WriteOut();
  std::fclose(file_);
}

void TextWriter::EndLine() {
  buffer_.append("\r\n");
  WriteOutIfFull();
}

void TextWriter::WriteOutIfFull() {
  if (file_ != nullptr && buffer_.size() >= kBlock) {
    WriteOut();
    if (failed_) WriteError(path_);
  }
}

void TextWriter::WriteOut() {
  if (file_ == nullptr || buffer_.empty()) return;
  // A short write is only recorded here, because the destructor also comes this way and reports
  // nothing.
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) failed_ = true;
  buffer_.clear();
}

void TextWriter::Close() {
  if (file_ == nullptr) return;
  WriteOut();
  if (std::fclose(file_) != 0) failed_ = true;
  // Cleared before the error is raised, so that the destructor does not close the file again.
  file_ = nullptr;
  if (failed_) WriteError(path_);
}

}  // namespace toolkit
