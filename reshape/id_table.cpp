#include "reshape/id_table.hpp"

#include "toolkit/commands.hpp"
#include "toolkit/fatal.hpp"
#include "toolkit/number_format.hpp"
#include "toolkit/platform/files.hpp"

namespace reshape {
namespace {

bool InTable(std::int32_t id) {
  return id >= 0 && id < kSlotCount;
}

bool NamesNothing(std::int32_t ref) {
  return ref == 0 || ref == -1;
}

std::string WithNumber(std::string text, std::int32_t v) {
  toolkit::AppendNumber(text, v, 0);
  return text;
}

}  // namespace

IdTable IdTable::Create(int column, int row) {
  std::string why;
  if (!toolkit::RunSlotfill(&why)) {
    toolkit::QuickEnd(column, row, "Couldn't create offsets.tmp", {}, {std::move(why)});
  }
  return Open(kSlotFileName, column, row);
}

IdTable IdTable::Open(const std::string& path, int column, int row) {
  IdTable table;
  table.file_ = toolkit::platform::MappedFile::Open(path, kSlotFileSize);
  if (!table.file_ || static_cast<std::int64_t>(table.file_->bytes().size()) != kSlotFileSize) {
    // A slot file cut short or left over from elsewhere is never used.
    toolkit::QuickEnd(column, row, "Couldn't create offsets.tmp");
  }
  table.slots_ = table.file_->bytes();
  return table;
}

IdTable IdTable::InMemory() {
  return IdTable();
}

std::int32_t IdTable::Slot(std::int32_t id) const {
  if (!file_) {
    const auto found = memory_.find(id);
    return found == memory_.end() ? kEmptySlot : found->second;
  }
  const std::uint8_t* p = slots_.data() + 4 * static_cast<std::size_t>(id);
  return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}

void IdTable::Insert(std::int32_t id, std::int32_t value) {
  if (!file_) {
    memory_[id] = value;
    return;
  }
  std::uint8_t* p = slots_.data() + 4 * static_cast<std::size_t>(id);
  const auto u = static_cast<std::uint32_t>(value);
  p[0] = static_cast<std::uint8_t>(u);
  p[1] = static_cast<std::uint8_t>(u >> 8);
  p[2] = static_cast<std::uint8_t>(u >> 16);
  p[3] = static_cast<std::uint8_t>(u >> 24);
}

void IdTable::StopAtReader(const toolkit::TextReader& def, std::string message) {
  toolkit::QuickEnd(def.status_column(), def.status_row(), std::move(message), def.Where());
}

std::int32_t IdTable::FindIdOffset(std::int32_t ref, const toolkit::TextReader& def) const {
  if (NamesNothing(ref)) return ref;
  if (!InTable(ref)) StopAtReader(def, WithNumber("Invalid reference to ID = ", ref));
  return Slot(ref);
}

std::int32_t IdTable::GetIdOffset(std::int32_t ref, const toolkit::TextReader& def) const {
  const std::int32_t offset = FindIdOffset(ref, def);
  if (offset == kEmptySlot && !NamesNothing(ref)) {
    StopAtReader(def, WithNumber("Invalid reference to ID = ", ref));
  }
  return offset;
}

std::int32_t IdTable::Translate(std::int32_t ref, const toolkit::TextReader& def) const {
  return lookup_ == Lookup::StopOnEmpty ? GetIdOffset(ref, def) : FindIdOffset(ref, def);
}

std::int32_t IdTable::RegisterId(const toolkit::BinaryWriter& out, toolkit::TextReader& def,
                                 std::int32_t* earlier) {
  const std::int32_t id = def.ReadLong();
  if (!InTable(id)) StopAtReader(def, WithNumber("Invalid ID = ", id));
  if (earlier != nullptr) *earlier = Slot(id);
  lastflv_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(out.Offset()) -
                                       static_cast<std::uint32_t>(header_));
  Insert(id, lastflv_);
  return id;
}

void IdTable::ReadOffset(toolkit::BinaryWriter& out, toolkit::TextReader& def) const {
  out.WriteLong(GetNewOffset(def));
}

std::int32_t IdTable::GetNewOffset(toolkit::TextReader& def) const {
  const std::int32_t ref = def.ReadLong();
  return Translate(ref, def);
}

}  // namespace reshape
