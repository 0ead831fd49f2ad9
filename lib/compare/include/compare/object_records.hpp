#pragma once
// An object as a list of records, each one line of its definition text, the
// way unshape writes it: its section, its keyword, its ID, a fingerprint of
// what it holds and the records its references name. The text itself is not
// kept (it takes three times the object's bytes): a record keeps the place
// of its line, and the lines that are shown are made again (RecordLines).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace compare {

enum class Variant : std::uint8_t { N1, N2, GP };
std::string_view VariantName(Variant variant);

// The parts of an object that its records stand in, in file order, and the
// definition file their lines go to.
struct SectionInfo {
  std::string_view name;  // "flavor.def", "PRIM (flavor.def)"
  bool in_vertex_file;
};
std::span<const SectionInfo> Sections(Variant variant);

// A reference once the object is read: below kNotARecord the index of the
// record it names; otherwise it names no record (0 or -1, which name
// nothing, or an ID that no record of the text has), and RefId gives the ID
// as the text has it.
inline constexpr std::uint32_t kNotARecord = 0x80000000u;
inline bool NamesRecord(std::uint32_t ref) {
  return ref < kNotARecord;
}

struct Record {
  // The kind, the fields that are not references, and of each reference
  // whether it names nothing (0 or -1 as they stand) or a record. The ID is
  // not part of it.
  std::uint64_t content = 0;
  std::int32_t id = 0;
  std::uint32_t refs_begin = 0;  // into ObjectRecords::refs; they end where the next begin
  std::uint16_t kind = 0;        // into ObjectRecords::keywords
  std::uint8_t section = 0;
  bool has_id = false;
};

struct ObjectRecords {
  Variant variant = Variant::N1;
  // flavor.def's records in their order, then vertex.def's: section by
  // section.
  std::vector<Record> records;
  std::uint32_t vertex_file_begin = 0;
  // Where each section's records begin and end in `records`.
  std::vector<std::uint32_t> section_begin, section_end;
  // The references of all records, resolved (see kNotARecord).
  std::vector<std::uint32_t> refs;
  // The IDs that the references name although no record has them.
  std::vector<std::int32_t> unknown_ids;
  std::vector<std::string> keywords;  // of the kinds, by Record::kind

  std::size_t SectionCount() const { return section_begin.size(); }
  std::uint32_t RefsEnd(std::uint32_t index) const {
    return index + 1 < records.size() ? records[index + 1].refs_begin
                                      : static_cast<std::uint32_t>(refs.size());
  }
  // The ID of a reference that names no record.
  std::int32_t RefId(std::uint32_t ref) const;
  // The record's content and, for each reference, the content of the record
  // it names: equal for two records that would still be equal after their
  // references were followed one step.
  std::uint64_t Linked(std::uint32_t index) const;
  // The record's line among the records of its definition file, counted
  // from 0 (comment and type lines not counted).
  std::uint32_t LineOf(std::uint32_t index) const;
};

// The variant a file's first bytes name, as unshape tells them apart.
Variant DetectVariant(std::span<const std::uint8_t> bytes);

// Reads the object as unshape does; a damaged object stops as unshape stops
// (a toolkit::FatalStop), and so does a file that unshape would read as an N1
// object whose header does not fit it (an empty file, one that is no 3DO
// object, one cut short).
ObjectRecords ReadRecords(std::span<const std::uint8_t> bytes, const std::string& name);
// No records at all (the side of an object that git gives as /dev/null).
ObjectRecords NoRecords(Variant variant);

// The text of some lines of an object, made by reading it again: for each
// index of `wanted` (record indexes, ascending), its line without the line
// end, in that order.
std::vector<std::string> RecordLines(std::span<const std::uint8_t> bytes, const std::string& name,
                                     const ObjectRecords& object,
                                     std::span<const std::uint32_t> wanted);

}  // namespace compare
