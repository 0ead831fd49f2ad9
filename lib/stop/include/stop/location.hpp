#pragma once
// Where a fatal stop was caused, as the line under its message shows it:
//
//   flavor.def, line 57: "F99"            a word of a text file
//   flavor.def, line 57, byte 886: "F99"  the same with the reader's byte position
//   byte 1204 of oval.3do                 a place in a binary file
//
// A location knows nothing of the screen; the driver that reports the stop
// decides where its lines go (and, on a terminal, also shows the byte
// position of a text location at the top right).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

struct Location {
  std::string file;  // empty: the stop has no location
  // The line of a text file, counted from 1; 0 for a place in a binary file.
  std::int64_t line = 0;
  std::optional<std::int64_t> byte;
  // The word at fault; empty when the text ended before one.
  std::string word;

  static Location InText(std::string file, std::int64_t line, std::string_view word = {}) {
    return Location{std::move(file), line, std::nullopt, std::string(word)};
  }
  static Location InBinary(std::string file, std::int64_t byte) {
    return Location{std::move(file), 0, byte, {}};
  }

  bool empty() const { return file.empty(); }
  bool in_text() const { return line > 0; }
  // The same file and line: a stop caused by something earlier on that line.
  bool SameLine(const Location& other) const {
    return in_text() && other.in_text() && file == other.file && line == other.line;
  }
  bool operator==(const Location&) const = default;
  // The line the report shows; empty for no location.
  std::string Text() const;
};

}  // namespace toolkit
