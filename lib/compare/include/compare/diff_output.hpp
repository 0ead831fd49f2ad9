#pragma once
// The comparison as text, in the manner of diff -u and git: the headings
// "--- OLD" and "+++ NEW", then hunks, each under "@@ <section> @@": the
// records that differ as their definition lines, "-" for the old object's
// (with the IDs it has there) and "+" for the new one's, and around them up
// to `context` records that are the same on both sides (shown as the new
// object has them). Within a stretch of differing records the old lines come
// first, then the new ones.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "compare/object_match.hpp"
#include "compare/object_records.hpp"

namespace compare {

// One of the two objects: how the headings name it, its bytes (read again
// for the lines that are shown) and the name its messages give it.
struct Side {
  std::string label;
  std::span<const std::uint8_t> bytes;
  std::string name;
  const ObjectRecords* records;
};

struct DiffOptions {
  int context = 1;     // records of context around each change
  bool color = false;  // git's colours: headings bold, hunk heads cyan, old red, new green
};

using Write = std::function<void(std::string_view text)>;

// Writes nothing when the objects hold the same records.
void WriteComparison(const Side& old_side, const Side& new_side, const ObjectMatch& match,
                     const DiffOptions& options, const Write& write);

// The records that differ by kind: changed (in place), moved, added and
// removed, one line per kind and a total, as a table.
std::string StatText(const ObjectRecords& old_object, const ObjectRecords& new_object,
                     const ObjectMatch& match);

}  // namespace compare
