#pragma once
// Where the definition text that unshape prints for an N1 object puts each
// line and word, told without printing the records: flavor.def holds its
// banner, the NUM line, one FIL line per needed file and one line per
// flavor; vertex.def its banner, the TYP line and one line per vertex or
// empty record. A record's line is its keyword, a blank, its ID in 6
// columns, each field in 12, and a line end; so the place of a record is
// the sum of the lines before it, counted when a stop asks for it.
//
// The N1 writer builds trackfit's object from the model, and a stop there
// names the line and word of this text that causes it, as a build from the
// printed text would.
#include <cstdint>
#include <string>
#include <string_view>

#include "n1object/n1_object.hpp"
#include "stop/location.hpp"

namespace readers {

// A word of the text: its line (from 1), its first byte and the byte after it.
struct PrintedWord {
  std::int64_t line = 0;
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::string text;

  // "flavor.def, line 6: \"16\"".
  toolkit::Location Where(std::string file) const;
  // The same with the byte after the word: "flavor.def, line 6, byte 262: \"16\"".
  toolkit::Location WhereWithByte(std::string file) const;
};

class PrintedPlaces {
 public:
  explicit PrintedPlaces(const n1object::N1Object& model);

  // Count i (0..2) of the NUM line.
  PrintedWord Count(int i) const;
  // Of record i of `list` (the model's flavors or vertices): word 0 is the
  // keyword, word 1 the ID, word 2 + j field j.
  PrintedWord RecordWord(const n1object::RecordList& list, std::size_t i, std::size_t word) const;

 private:
  const n1object::N1Object& model_;
  std::string flavor_head_;   // the banner, the NUM and the FIL lines
  std::int64_t vertex_head_;  // the bytes of the banner and the TYP line
};

}  // namespace readers
