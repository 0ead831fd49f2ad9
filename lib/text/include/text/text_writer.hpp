#pragma once
// Buffered text output for the definition files. Lines end with CR LF. The
// text goes to disk in large blocks, always at a line end.
//
// A writer goes straight to its file, or through a StagedOutput beside it
// (Beside): the text then streams into that file as it is made, and only
// Commit puts it in place. A writer straight to its file keeps every line
// written so far after a fatal stop (the destructor writes out the rest); a
// writer beside its file that was never committed removes its temporary
// file, and the target stays as it was.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fields/number_format.hpp"
#include "files/staged_output.hpp"
#include "text/write_behind.hpp"

namespace toolkit {

class TextWriter {
 public:
  // The text goes out in blocks of 256 KiB: few writes, and a buffer that
  // stays in the cache.
  static constexpr std::size_t kBlock = 1 << 18;

  // Creates the file, or empties an existing one (CreateOwnFile: never
  // through a link, never a file that is not regular); a file that cannot be
  // created stops with StopCantOpen.
  explicit TextWriter(std::string path);
  // Writes into a new file beside `target` that has a name from the start
  // (StagedOutput::NamedBeside); a file that cannot be created, or an
  // existing target that cannot be opened for writing, stops with StopCantOpen for
  // the target's name. The target is not touched until Commit.
  static TextWriter Beside(std::string target);
  // Keeps the text in memory only (tests); see Text().
  TextWriter();
  // Hands the text to `sink` instead of a file, in blocks that end at a line
  // end (for a program that reads the text as it is made). The sink may be
  // called on the thread that writes the lines, which for vertex.def is not
  // always the caller's.
  using Sink = std::function<void(std::string_view)>;
  explicit TextWriter(Sink sink);
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  TextWriter(TextWriter&& other) noexcept;
  TextWriter& operator=(TextWriter&&) = delete;

  // The line being built: append fields to it (AppendField and friends).
  std::string& Buffer() { return buffer_; }
  void Write(std::string_view text) { buffer_.append(text); }
  // Ends the line with CR LF.
  void EndLine();
  // Writes out the text once a block is full; the text must end at a line
  // end (EndLine does this itself).
  void WriteOutIfFull();
  // Writes out the first `length` characters of the buffer, for a
  // LineWriter that keeps the buffer's room for the lines to come: the
  // buffer is then another one of the same size (the block is written on a
  // second thread meanwhile), whose characters are stale. A failed write stops with
  // StopCantWrite.
  void WriteOutFront(std::size_t length);
  // Waits until the blocks written out so far are in the file (they go on a
  // second thread); a failed write stops with StopCantWrite. Nothing in memory.
  void CheckWritten();
  // Writes out the rest and closes the file; a failed write stops with StopCantWrite.
  void Close();
  // For a writer beside its target, after Close: renames the temporary file
  // over the target in one step; a failed rename stops with StopCantWrite (the
  // temporary file is removed, the target stays as it was). Nothing for any
  // other writer.
  void Commit();

  const std::string& path() const { return path_; }
  // The new file beside the target, for a writer beside it.
  const std::string& temp_path() const { return staged_ ? staged_->temp_path() : kNone; }
  // True for a writer that keeps its text in memory (nothing is written out).
  bool InMemory() const { return file_ == nullptr && !sink_; }
  // True for a writer straight to its file: what it was given before a stop
  // stays on the disk.
  bool KeepsLinesAfterStop() const { return file_ != nullptr && !staged_; }
  // Everything written, for a writer kept in memory.
  const std::string& Text() const { return buffer_; }

 private:
  void WriteOut();
  // The rest, after every block before it, written on this thread.
  void WriteOutLast();

  std::string path_;  // the target: the name in messages
  inline static const std::string kNone;
  std::optional<StagedOutput> staged_;   // the new file beside the target, for Beside
  std::FILE* file_ = nullptr;            // the file written to, while it is open
  std::unique_ptr<WriteBehind> behind_;  // for a file: writes the full blocks
  Sink sink_;                            // instead of a file
  std::string buffer_;
  bool failed_ = false;
};

// Lines written field by field straight into a TextWriter, for passes over
// many records: AppendField's text, with room taken in large steps instead
// of one append per field. Nothing else may write to the TextWriter while a
// LineWriter on it is alive.
class LineWriter : public FieldWriter {
 public:
  // The step of room taken at a time.
  static constexpr std::size_t kStep = 1 << 16;

  explicit LineWriter(TextWriter& out)
      : FieldWriter(out.Buffer(), kStep), out_(out), to_file_(!out.InMemory()) {}

  // Ends the line with CR LF (TextWriter::EndLine). A full block goes out
  // from the front of the buffer, and the lines after it are written over
  // the room of a buffer of the same size: the room, once taken, is not
  // cleared and taken again per block.
  void EndLine() {
    Reserve(0, 0, 2);
    Text("\r\n");
    if (to_file_ && Length() >= TextWriter::kBlock) {
      out_.WriteOutFront(Length());
      Restart();
    }
  }

 private:
  TextWriter& out_;
  bool to_file_;
};

}  // namespace toolkit
