// The ID offset table: registration and lookup, the reserved references,
// the range checks with their stops, both lookup variants, and the table
// kept in a real slot file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "reshape/id_table.hpp"
#include "support/run.hpp"
#include "toolkit/fatal.hpp"

namespace {

using reshape::IdTable;
using reshape::Lookup;
using testing_support::TempDir;

// Column 24 and row 9 are the screen position that a stop raised through this reader carries;
// Translated checks that both arrive.
toolkit::TextReader Text(const std::string& words) {
  toolkit::TextReader reader("flavor.def", "FLAVOR.TXT", words);
  reader.SetStatus(nullptr, 24, 9);
  return reader;
}

// One translation; the message of the stop when there was one.
std::string Translated(const IdTable& table, std::int32_t ref) {
  // Number and stop message both come back as text, so one expected string covers either outcome.
  // The reader can be empty because the ID comes from ref.
  const auto text = Text("");
  try {
    return std::to_string(table.Translate(ref, text));
  } catch (const toolkit::FatalStop& stop) {
    EXPECT_EQ(stop.column(), 24);
    EXPECT_EQ(stop.row(), 9);
    return stop.message();
  }
}

TEST(IdTable, TranslationInBothVariants) {
  auto table = IdTable::InMemory();
  table.Insert(0, 100);  // even a record at ID 0 does not make 0 a reference
  table.Insert(7, 28);
  table.Insert(3199999, 44);
  struct Case {
    // IDs run from 0 to 3199999, and the references 0 and -1 stand for themselves. The lookups
    // differ for an ID in range with an empty slot, 1 and 8 here; outside the range both stop. The
    // lowest value is written -2147483647 - 1 because 2147483648 does not fit an int.
    std::int32_t ref;
    const char* stop_on_empty;
    const char* empty_as_minus_one;
  } cases[] = {
      {0, "0", "0"},
      {-1, "-1", "-1"},
      {7, "28", "28"},
      {3199999, "44", "44"},
      {1, "Invalid reference to ID = 1", "-1"},
      {8, "Invalid reference to ID = 8", "-1"},
      {-2, "Invalid reference to ID = -2", "Invalid reference to ID = -2"},
      {3200000, "Invalid reference to ID = 3200000", "Invalid reference to ID = 3200000"},
      {-2147483647 - 1, "Invalid reference to ID = -2147483648",
       "Invalid reference to ID = -2147483648"},
  };
  for (const auto& c : cases) {
    table.set_lookup(Lookup::StopOnEmpty);
    EXPECT_EQ(Translated(table, c.ref), c.stop_on_empty) << c.ref;
    table.set_lookup(Lookup::EmptyAsMinusOne);
    EXPECT_EQ(Translated(table, c.ref), c.empty_as_minus_one) << c.ref;
  }
}

TEST(IdTable, RegisterAndReadOffsets) {
  auto table = IdTable::InMemory();
  // Offsets count from the end of the header: 44 bytes written less 20 give 24 for ID 9. Four
  // longs later the size is 60, and registering 9 again gives 40.
  table.set_header(20);
  toolkit::BinaryWriter out;
  out.WriteBytes(std::vector<std::uint8_t>(44, 0));
  auto text = Text("9 9 0 -1 9 123");
  EXPECT_EQ(table.RegisterId(out, text), 9);
  EXPECT_EQ(table.lastflv(), 24);
  EXPECT_EQ(table.Slot(9), 24);
  // The three calls take 9, 0 and -1 from the text and write the longs 24, 0 and -1.
  table.ReadOffset(out, text);
  table.ReadOffset(out, text);
  table.ReadOffset(out, text);
  out.WriteLong(0);
  EXPECT_EQ(table.RegisterId(out, text), 9);  // again: the newer offset wins
  // 123 has an empty slot, at which StopOnEmpty would stop. GetNewOffset returns its result
  // without writing it: refs below holds just the four longs.
  table.set_lookup(Lookup::EmptyAsMinusOne);
  EXPECT_EQ(table.GetNewOffset(text), -1);  // not registered
  EXPECT_EQ(table.Slot(9), 40);
  EXPECT_EQ(table.Slot(123), -1);
  const std::vector<std::uint8_t> refs(out.Bytes().begin() + 44, out.Bytes().end());
  EXPECT_EQ(refs,
            (std::vector<std::uint8_t>{24, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0}));
}

TEST(IdTable, IdsOutsideTheTableStop) {
  for (const char* id : {"3200000", "-1", "-2147483648", "4294967295"}) {
    auto table = IdTable::InMemory();
    toolkit::BinaryWriter out;
    auto text = Text(std::string("REM\n") + id);
    text.ReadWord();
    try {
      table.RegisterId(out, text);
      ADD_FAILURE() << id << " was registered";
    } catch (const toolkit::FatalStop& stop) {
      // 4294967295 wraps to -1 as a 32-bit number. The message shows that number, where() the word
      // as written.
      const std::string shown = std::string(id) == "4294967295" ? "-1" : id;
      EXPECT_EQ(stop.message(), "Invalid ID = " + shown);
      EXPECT_EQ(stop.where(), std::string("flavor.def, line 2: \"") + id + "\"");
    }
  }
}

TEST(IdTable, KeptInTheSlotFile) {
  TempDir dir;
  dir.Write("offsets.tmp",
            std::vector<std::uint8_t>(static_cast<std::size_t>(reshape::kSlotFileSize), 0xFF));
  const std::string path = (dir / "offsets.tmp").string();
  {
    auto table = IdTable::Open(path, 24, 6);
    EXPECT_EQ(table.Slot(3199999), -1);
    // Slot 1 starts at byte 4, low byte first, hence 4, 3, 2, 1. In the last slot -2 is FE FF FF
    // FF, so its first byte stands out from the 0xFF fill.
    table.Insert(1, 0x01020304);
    table.Insert(3199999, -2);
  }
  const auto bytes = dir.ReadBytes("offsets.tmp");
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(reshape::kSlotFileSize));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 8),
            (std::vector<std::uint8_t>{4, 3, 2, 1}));
  EXPECT_EQ(bytes[bytes.size() - 4], 0xFE);
  EXPECT_EQ(bytes[0], 0xFF);
}

// A slot file that is missing, cut short or too long is never used.
TEST(IdTable, ASlotFileOfTheWrongSizeIsRefused) {
  TempDir dir;
  // 4000 bytes are 1000 whole slots, and the long file has one slot too many, so testing for whole
  // slots would not be enough.
  dir.Write("short.tmp", std::vector<std::uint8_t>(4000, 0xFF));
  dir.Write("long.tmp",
            std::vector<std::uint8_t>(static_cast<std::size_t>(reshape::kSlotFileSize) + 4, 0xFF));
  dir.Write("empty.tmp", std::string());
  for (const char* name : {"short.tmp", "long.tmp", "empty.tmp", "missing.tmp"}) {
    try {
      IdTable::Open((dir / name).string(), 24, 6);
      ADD_FAILURE() << name << " was opened";
    } catch (const toolkit::FatalStop& stop) {
      EXPECT_EQ(stop.message(), "Couldn't create offsets.tmp");
      EXPECT_EQ(stop.column(), 24);
      EXPECT_EQ(stop.row(), 6);
    }
  }
}

// The table is mapped only as a regular file reached without a link: a link
// to a good slot file and a FIFO (which is not waited for) are refused.
TEST(IdTable, ASlotFileThatIsNotARegularFileIsRefused) {
  TempDir dir;
  dir.Write("good.tmp",
            std::vector<std::uint8_t>(static_cast<std::size_t>(reshape::kSlotFileSize), 0xFF));
  // The target is relative to the link's own folder, so the link leads to a good table and is
  // refused for being a link.
  std::filesystem::create_symlink("good.tmp", dir / "link.tmp");
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so an open that
  // waited would hang the test.
  ASSERT_EQ(mkfifo((dir / "fifo.tmp").c_str(), 0644), 0);
  for (const char* name : {"link.tmp", "fifo.tmp"}) {
    EXPECT_THROW(IdTable::Open((dir / name).string(), 24, 6), toolkit::FatalStop) << name;
  }
  EXPECT_EQ(dir.ReadBytes("good.tmp"),
            std::vector<std::uint8_t>(static_cast<std::size_t>(reshape::kSlotFileSize), 0xFF));
}

}  // namespace
