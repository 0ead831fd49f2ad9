#pragma once
// Which records of two objects are the same record, whatever their IDs.
//
// 1. In each section the sequences of `linked` fingerprints (a record's
//    fields and the fields of the records it names) are matched
//    (MatchSequences); between those matches, the sequences of `content`
//    fingerprints (references counted, not followed), so that a record whose
//    named record changed still finds its partner.
// 2. A record left over on both sides with the same `linked` fingerprint,
//    once on each side, has moved.
// 3. What is still left between two matches is paired kind by kind in order:
//    a record that changed in place.
// 4. The pairs are the same record; a pair is equal when the two hold the
//    same fields and each reference names, on both sides, records that are
//    paired (or both name nothing, or both the same ID that no record has).
//    A moved pair that is not equal is no pair: the records that name it are
//    checked again, which ends since a pair is undone at most once.
// Every step is linear in the records and references (but for the sorting
// in MatchSequences).
#include <cstdint>
#include <vector>

#include "compare/object_records.hpp"

namespace compare {

// One step of a section's comparison, in the order of both files.
struct Step {
  enum class Kind : std::uint8_t {
    Same,     // old and new are equal: a line of context
    Changed,  // old and new are one record, changed
    Old,      // old only (removed, moved away, or changed in place with `paired` on)
    New,      // new only (added, moved here, or changed in place)
  };
  Kind kind;
  bool moved = false;   // Old, New: the record stands elsewhere on the other side
  bool paired = false;  // Old, New: the record has a partner (changed or moved)
  std::uint32_t old_index = 0;
  std::uint32_t new_index = 0;
};

struct ObjectMatch {
  // Per section, in order.
  std::vector<std::vector<Step>> sections;
  bool Differ() const;
};

ObjectMatch MatchObjects(const ObjectRecords& old_object, const ObjectRecords& new_object);

}  // namespace compare
