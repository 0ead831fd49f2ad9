// The ID offset table: registration and lookup in memory and in a slot
// file, and the slot files that are refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ids/id_table.hpp"
#include "ids/made_slot_file.hpp"
#include "support/temp_dir.hpp"

namespace {

using ids::IdTable;
using testing_support::TempDir;

std::vector<std::uint8_t> EmptySlots() {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(ids::kSlotFileSize), 0xFF);
}

// The map itself, the same in memory and in slots.
TEST(IdTable, RegisterAndFind) {
  auto slots = EmptySlots();
  for (auto table : {IdTable::InMemory(), IdTable::InSlots(slots)}) {
    EXPECT_EQ(table.Find(7), std::nullopt);
    EXPECT_EQ(table.Register(7, 28), std::nullopt);
    EXPECT_EQ(table.Find(7), 28);
    EXPECT_EQ(table.Register(7, 44), 28);  // again: the newer offset wins
    EXPECT_EQ(table.Find(7), 44);
    EXPECT_EQ(table.Register(0, 0), std::nullopt);
    EXPECT_EQ(table.Register(3199999, 0x7FFFFFF0), std::nullopt);
    EXPECT_EQ(table.Find(0), 0);
    EXPECT_EQ(table.Find(3199999), 0x7FFFFFF0);
    for (const std::int32_t id : {1, 8, -1, -2, 3200000, -2147483647 - 1})
      EXPECT_EQ(table.Find(id), std::nullopt) << id;
  }
}

// Registrations are stores into the file; pages made ready for writing
// beforehand (past the end too) keep their bytes.
TEST(IdTable, KeptInTheSlotFile) {
  TempDir dir;
  dir.Write("offsets.tmp", EmptySlots());
  const std::string path = (dir / "offsets.tmp").string();
  for (const std::size_t ready :
       {std::size_t{0}, std::size_t{4001}, static_cast<std::size_t>(ids::kSlotFileSize) + 4096}) {
    {
      auto mapped = ids::OpenSlotFile(path);
      ASSERT_TRUE(mapped);
      mapped->PrepareForWriting(ready);
      auto table = IdTable::InSlots(mapped->bytes());
      EXPECT_EQ(table.Find(3199999), std::nullopt);
      table.Register(1, 0x01020304);
      table.Register(3199999, -2);
    }
    auto expected = EmptySlots();
    expected[4] = 4, expected[5] = 3, expected[6] = 2, expected[7] = 1;
    expected[expected.size() - 4] = 0xFE;
    EXPECT_TRUE(dir.ReadBytes("offsets.tmp") == expected) << ready;
    dir.Write("offsets.tmp", EmptySlots());
  }
}

// A slot file that is missing, cut short or too long is never used; nor is
// one reached through a link, nor a FIFO (which is not waited for).
TEST(IdTable, SlotFilesThatAreRefused) {
  TempDir dir;
  dir.Write("good.tmp", EmptySlots());
  dir.Write("short.tmp", std::vector<std::uint8_t>(4000, 0xFF));
  // Built whole rather than grown, which GCC 12's bounds warning misreads.
  std::vector<std::uint8_t> longer(static_cast<std::size_t>(ids::kSlotFileSize) + 4, 0xFF);
  dir.Write("long.tmp", longer);
  dir.Write("empty.tmp", std::string());
  std::filesystem::create_symlink("good.tmp", dir / "link.tmp");
  ASSERT_EQ(mkfifo((dir / "fifo.tmp").c_str(), 0644), 0);
  for (const char* name :
       {"short.tmp", "long.tmp", "empty.tmp", "missing.tmp", "link.tmp", "fifo.tmp"}) {
    EXPECT_FALSE(ids::OpenSlotFile((dir / name).string())) << name;
  }
  EXPECT_TRUE(ids::OpenSlotFile((dir / "good.tmp").string()));
  EXPECT_TRUE(dir.ReadBytes("good.tmp") == EmptySlots());
}

}  // namespace
