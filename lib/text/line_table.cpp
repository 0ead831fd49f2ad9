/*
 * Turns a position into a line number counted from 1, by binary search over line feeds that the
 * first call collects; later calls must pass the same text.
 */
#include "text/line_table.hpp"

#include <algorithm>

namespace toolkit {

std::size_t LineTable::LineOf(std::string_view text, std::size_t position) const {
  if (!found_) {
    for (auto at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
      line_feeds_.push_back(at);
    found_ = true;
  }
  const auto upto = std::min(position, text.size());
  const auto before = std::lower_bound(line_feeds_.begin(), line_feeds_.end(), upto);
  return 1 + static_cast<std::size_t>(before - line_feeds_.begin());
}

}  // namespace toolkit
