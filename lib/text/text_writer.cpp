#include "text/text_writer.hpp"

#include "files/files.hpp"
#include "stop/fatal.hpp"

namespace toolkit {
TextWriter::TextWriter(std::string path) : path_(std::move(path)) {
  file_ = CreateOwnFile(path_);
  behind_ = std::make_unique<WriteBehind>(file_);
  buffer_.reserve(kBlock + LineWriter::kStep + 4096);
}

TextWriter TextWriter::Beside(std::string target) {
  TextWriter writer;
  writer.staged_.emplace(StagedOutput::NamedBeside(target));
  writer.path_ = std::move(target);
  writer.file_ = writer.staged_->file();
  writer.behind_ = std::make_unique<WriteBehind>(writer.file_);
  writer.buffer_.reserve(kBlock + LineWriter::kStep + 4096);
  return writer;
}

TextWriter::TextWriter() = default;

TextWriter::TextWriter(Sink sink) : sink_(std::move(sink)) {
  buffer_.reserve(kBlock + LineWriter::kStep + 4096);
}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : path_(std::move(other.path_)),
      staged_(std::move(other.staged_)),
      file_(other.file_),
      behind_(std::move(other.behind_)),
      sink_(std::move(other.sink_)),
      buffer_(std::move(other.buffer_)),
      failed_(other.failed_) {
  other.file_ = nullptr;
  other.staged_.reset();
}

TextWriter::~TextWriter() {
  if (sink_) return;  // a stop on the way: the rest is not wanted
  if (!staged_) {
    if (file_ == nullptr) return;
    WriteOutLast();
    std::fclose(file_);
    return;
  }
  // Never committed: the text is dropped (with the staged output) and the
  // target keeps what it held.
  behind_.reset();
}

void TextWriter::EndLine() {
  buffer_.append("\r\n");
  WriteOutIfFull();
}

void TextWriter::WriteOutIfFull() {
  if (!InMemory() && buffer_.size() >= kBlock) {
    WriteOut();
    if (failed_) StopCantWrite(path_);
  }
}

void TextWriter::WriteOutFront(std::size_t length) {
  if (sink_) {
    // The buffer stays as it is: its characters are room for the next lines.
    if (length != 0) sink_(std::string_view(buffer_.data(), length));
    return;
  }
  if (file_ == nullptr || length == 0) return;
  if (!behind_->Hand(buffer_, length)) failed_ = true;
  if (failed_) StopCantWrite(path_);
}

void TextWriter::WriteOut() {
  if (sink_) {
    if (!buffer_.empty()) sink_(buffer_);
    buffer_.clear();
    return;
  }
  if (file_ == nullptr || buffer_.empty()) return;
  if (!behind_->Hand(buffer_, buffer_.size())) failed_ = true;
  buffer_.clear();
}

void TextWriter::CheckWritten() {
  if (file_ == nullptr) return;
  if (!behind_->Drain()) failed_ = true;
  if (failed_) StopCantWrite(path_);
}

void TextWriter::WriteOutLast() {
  if (file_ == nullptr) return;
  if (!behind_->WriteLast(buffer_, buffer_.size())) failed_ = true;
  buffer_.clear();
}

void TextWriter::Close() {
  if (sink_) {
    WriteOut();
    return;
  }
  if (file_ == nullptr) return;
  WriteOutLast();
  if (staged_) {
    // Closed when it is put in place (Commit); its size is whole now.
    if (std::fflush(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) StopCantWrite(path_);
    return;
  }
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) StopCantWrite(path_);
}

void TextWriter::Commit() {
  if (!staged_) return;
  Close();
  // Not synced to the disk before the rename: that would cost a large
  // object's conversion a good part of its time, and the rename alone
  // already keeps a stop, a full disk or a kill from touching the target.
  staged_->PutInPlace();
}

}  // namespace toolkit
