#pragma once
// An N1 object as a model: the header's counts and needed-file names, the
// vertex and empty records, and the flavors, each record with its kind, its
// ID and its fields (values and references) in file order, zero longs left
// out, each as the definition text holds it.
//
// The N1 walk builds it from the binary object (readers/n1_object_reader.hpp),
// the N1 writer builds an object from it (writers/n1_writer.hpp), and
// trackfit rescales a track through it.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/n1_records.hpp"
#include "formats/record_kind.hpp"

namespace n1object {

// One record: its fields are those of RecordList::values from `first` up to
// the next record's first (the last record's: up to the end).
struct Record {
  const formats::RecordKind* kind;
  std::int32_t id;
  std::uint32_t first;
};

// Records with their fields in one array, in the order of the definition
// file.
struct RecordList {
  std::vector<Record> records;
  std::vector<std::int32_t> values;

  std::size_t size() const { return records.size(); }
  // The fields of record i.
  std::span<const std::int32_t> Fields(std::size_t i) const {
    const std::size_t end = i + 1 < records.size() ? records[i + 1].first : values.size();
    return std::span(values).subspan(records[i].first, end - records[i].first);
  }
  // Starts a record; its fields are the values appended after it.
  void Begin(const formats::RecordKind& kind, std::int32_t id) {
    records.push_back({&kind, id, static_cast<std::uint32_t>(values.size())});
  }
};

struct N1Object {
  std::array<std::int32_t, 3> counts{};
  // The needed-file names, 8 bytes each, zero-filled, as they are written.
  std::vector<std::uint8_t> names;
  // V01, then F00, then V02 records, each in the order first named.
  RecordList vertices;
  // In the order the scan of the record area meets them.
  RecordList flavors;

  std::size_t NameCount() const { return names.size() / formats::n1::kNameSize; }
  // Name i without its zero fill.
  std::string_view Name(std::size_t i) const {
    const auto* at = reinterpret_cast<const char*>(names.data()) + i * formats::n1::kNameSize;
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(formats::n1::kNameSize) && at[length] != '\0')
      ++length;
    return {at, length};
  }
};

}  // namespace n1object
