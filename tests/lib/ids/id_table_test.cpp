// The ID offset table: registration and lookup in memory and in a slot
// file; the ID and reference fields read through it, with the reserved
// references and the range checks with their stops; and the slot files that
// are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ids/id_table.hpp"
#include "ids/made_slot_file.hpp"
#include "stop/fatal.hpp"
#include "support/run.hpp"
#include "writers/id_fields.hpp"

namespace {

using reshape::IdTable;
using testing_support::TempDir;

toolkit::TextReader Text(const std::string& words) {
  return toolkit::TextReader("flavor.def", "FLAVOR.TXT", words);
}

// A call that reads fields through the table: what it gives, or the message
// of its stop.
template <class Call>
std::string Outcome(Call call) {
  try {
    return std::to_string(call());
  } catch (const toolkit::FatalStop& stop) {
    return stop.message();
  }
}

std::vector<std::uint8_t> EmptySlots() {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(reshape::kSlotFileSize), 0xFF);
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

TEST(IdTable, ReferencesThroughTheTable) {
  auto table = IdTable::InMemory();
  table.Register(0, 100);  // even a record at ID 0 does not make 0 a reference
  table.Register(7, 28);
  table.Register(3199999, 44);
  struct Case {
    std::int32_t ref;
    const char* outcome;
  } cases[] = {
      {0, "0"},
      {-1, "-1"},
      {7, "28"},
      {3199999, "44"},
      {1, "Invalid reference to ID = 1"},
      {8, "Invalid reference to ID = 8"},
      {-2, "Invalid reference to ID = -2"},
      {3200000, "Invalid reference to ID = 3200000"},
      {-2147483647 - 1, "Invalid reference to ID = -2147483648"},
  };
  for (const auto& c : cases) {
    auto text = Text(std::to_string(c.ref));
    EXPECT_EQ(Outcome([&] { return reshape::ReadReference(table, text); }), c.outcome) << c.ref;
  }
}

TEST(IdTable, RegisteringIdsFromTheText) {
  auto table = IdTable::InMemory();
  auto text = Text("9 9 0 3199999");
  std::optional<std::int32_t> earlier = 5;
  EXPECT_EQ(reshape::RegisterId(table, text, 24, &earlier), 9);
  EXPECT_EQ(earlier, std::nullopt);
  EXPECT_EQ(reshape::RegisterId(table, text, 40, &earlier), 9);
  EXPECT_EQ(earlier, 24);
  EXPECT_EQ(table.Find(9), 40);
  EXPECT_EQ(reshape::RegisterId(table, text, 48), 0);
  EXPECT_EQ(reshape::RegisterId(table, text, 52), 3199999);
}

TEST(IdTable, IdsOutsideTheTableStop) {
  for (const char* id : {"3200000", "-1", "-2147483648", "4294967295"}) {
    auto table = IdTable::InMemory();
    auto text = Text(std::string("REM\n") + id);
    text.ReadWord();
    try {
      reshape::RegisterId(table, text, 56);
      ADD_FAILURE() << id << " was registered";
    } catch (const toolkit::FatalStop& stop) {
      const std::string shown = std::string(id) == "4294967295" ? "-1" : id;
      EXPECT_EQ(stop.message(), "Invalid ID = " + shown);
      EXPECT_EQ(stop.where().Text(), std::string("flavor.def, line 2: \"") + id + "\"");
    }
    EXPECT_EQ(table.Find(-1), std::nullopt);
  }
}

// Registrations are stores into the file; pages made ready for writing
// beforehand (past the end too) keep their bytes.
TEST(IdTable, KeptInTheSlotFile) {
  TempDir dir;
  dir.Write("offsets.tmp", EmptySlots());
  const std::string path = (dir / "offsets.tmp").string();
  for (const std::size_t ready : {std::size_t{0}, std::size_t{4001},
                                  static_cast<std::size_t>(reshape::kSlotFileSize) + 4096}) {
    {
      auto mapped = reshape::OpenSlotFile(path);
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
  std::vector<std::uint8_t> longer(static_cast<std::size_t>(reshape::kSlotFileSize) + 4, 0xFF);
  dir.Write("long.tmp", longer);
  dir.Write("empty.tmp", std::string());
  std::filesystem::create_symlink("good.tmp", dir / "link.tmp");
  ASSERT_EQ(mkfifo((dir / "fifo.tmp").c_str(), 0644), 0);
  for (const char* name :
       {"short.tmp", "long.tmp", "empty.tmp", "missing.tmp", "link.tmp", "fifo.tmp"}) {
    EXPECT_FALSE(reshape::OpenSlotFile((dir / name).string())) << name;
  }
  EXPECT_TRUE(reshape::OpenSlotFile((dir / "good.tmp").string()));
  EXPECT_TRUE(dir.ReadBytes("good.tmp") == EmptySlots());
}

}  // namespace
