#pragma once
// The ID offset table: the map from a record's ID (the number after its
// keyword in a definition file) to the record's new offset from the record
// base of the 3DO file being written.
//
// The table is the slot file offsets.tmp that slotfill makes: 3,200,000
// little-endian 32-bit slots, slot n belonging to ID n, -1 meaning that
// nothing is registered under that ID. The file is mapped into memory, so a
// registration or a lookup is a load or store, not a system call.
//
// Writers register a record just before its first byte is written and pass
// every reference field through the table. The references 0 and -1 name no
// record and are never translated.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/binary_writer.hpp"
#include "toolkit/platform/mapped_file.hpp"
#include "toolkit/text_reader.hpp"

namespace reshape {

inline constexpr std::int32_t kSlotCount = 3200000;
inline constexpr std::int64_t kSlotFileSize = 4LL * kSlotCount;
inline constexpr const char* kSlotFileName = "offsets.tmp";
inline constexpr std::int32_t kEmptySlot = -1;

// What a lookup makes of an ID under which nothing is registered.
enum class Lookup {
  StopOnEmpty,      // stops the run with "Invalid reference to ID = %ld"
  EmptyAsMinusOne,  // gives -1
};

class IdTable {
 public:
  // Runs slotfill and opens the offsets.tmp it made. When slotfill cannot
  // be started or fails, or the file is not there with its full size, the
  // run stops at (column, row) with "Couldn't create offsets.tmp" (and,
  // when slotfill failed, a line that says why).
  static IdTable Create(int column, int row);
  // Opens an existing slot file, with the checks and the stop of Create.
  static IdTable Open(const std::string& path, int column, int row);
  // A table in memory only, every slot empty. It holds just the slots that
  // were written, so that many small builds in one process (the tests, the
  // fuzzers) cost no more than their records.
  static IdTable InMemory();

  // The record base's position in the output (header) and the offset of the
  // record registered last (lastflv).
  std::int32_t header() const { return header_; }
  void set_header(std::int32_t header) { header_ = header; }
  std::int32_t lastflv() const { return lastflv_; }

  // How ReadOffset and GetNewOffset treat an empty slot.
  Lookup lookup() const { return lookup_; }
  void set_lookup(Lookup lookup) { lookup_ = lookup; }

  // The slot of an ID, which must lie in 0..kSlotCount-1.
  std::int32_t Slot(std::int32_t id) const;
  void Insert(std::int32_t id, std::int32_t value);

  // The new offset for a reference read from `def`: 0 and -1 as they are;
  // an ID outside the table stops with "Invalid reference to ID = %ld" at
  // the status position of `def`. GetIdOffset stops the same way on an
  // empty slot; FindIdOffset gives -1 for it.
  std::int32_t GetIdOffset(std::int32_t ref, const toolkit::TextReader& def) const;
  std::int32_t FindIdOffset(std::int32_t ref, const toolkit::TextReader& def) const;
  // GetIdOffset or FindIdOffset, as lookup() says.
  std::int32_t Translate(std::int32_t ref, const toolkit::TextReader& def) const;

  // Reads the ID of the record about to be written, sets lastflv to the
  // output position minus header and registers it under that ID. An ID
  // outside the table stops with "Invalid ID = %ld". Returns the ID; when
  // `earlier` is given, it receives what the slot held before (kEmptySlot
  // for an ID not given before).
  std::int32_t RegisterId(const toolkit::BinaryWriter& out, toolkit::TextReader& def,
                          std::int32_t* earlier = nullptr);
  // Reads a reference and writes its new offset as a long.
  void ReadOffset(toolkit::BinaryWriter& out, toolkit::TextReader& def) const;
  // Reads a reference and returns its new offset.
  std::int32_t GetNewOffset(toolkit::TextReader& def) const;

 private:
  IdTable() = default;
  [[noreturn]] static void StopAtReader(const toolkit::TextReader& def, std::string message);

  std::optional<toolkit::platform::MappedFile> file_;
  std::span<std::uint8_t> slots_;                          // the mapped file
  std::unordered_map<std::int32_t, std::int32_t> memory_;  // or the slots written, in memory
  std::int32_t header_ = 0;
  std::int32_t lastflv_ = 0;
  Lookup lookup_ = Lookup::StopOnEmpty;
};

}  // namespace reshape
