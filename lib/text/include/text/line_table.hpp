#pragma once
// The line of any byte position of a text, for the places a stop or a
// warning names: the line feeds are found once, when a place is first asked
// for, and each place is then a search among them.
#include <cstddef>
#include <string_view>
#include <vector>

namespace toolkit {

class LineTable {
 public:
  // The line (from 1) that `position` of `text` stands on; the text is the
  // same at every call.
  std::size_t LineOf(std::string_view text, std::size_t position) const;

 private:
  mutable std::vector<std::size_t> line_feeds_;
  mutable bool found_ = false;
};

}  // namespace toolkit
