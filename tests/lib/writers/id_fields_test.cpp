// The ID and reference fields read through the ID table, with the reserved
// references and the range checks with their stops.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ids/id_table.hpp"
#include "stop/fatal.hpp"
#include "text/text_reader.hpp"
#include "writers/id_fields.hpp"

namespace {

using ids::IdTable;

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
    EXPECT_EQ(Outcome([&] { return writers::ReadReference(table, text); }), c.outcome) << c.ref;
  }
}

TEST(IdTable, RegisteringIdsFromTheText) {
  auto table = IdTable::InMemory();
  auto text = Text("9 9 0 3199999");
  std::optional<std::int32_t> earlier = 5;
  EXPECT_EQ(writers::RegisterId(table, text, 24, &earlier), 9);
  EXPECT_EQ(earlier, std::nullopt);
  EXPECT_EQ(writers::RegisterId(table, text, 40, &earlier), 9);
  EXPECT_EQ(earlier, 24);
  EXPECT_EQ(table.Find(9), 40);
  EXPECT_EQ(writers::RegisterId(table, text, 48), 0);
  EXPECT_EQ(writers::RegisterId(table, text, 52), 3199999);
}

TEST(IdTable, IdsOutsideTheTableStop) {
  for (const char* id : {"3200000", "-1", "-2147483648", "4294967295"}) {
    auto table = IdTable::InMemory();
    auto text = Text(std::string("REM\n") + id);
    text.ReadWord();
    try {
      writers::RegisterId(table, text, 56);
      ADD_FAILURE() << id << " was registered";
    } catch (const toolkit::FatalStop& stop) {
      const std::string shown = std::string(id) == "4294967295" ? "-1" : id;
      EXPECT_EQ(stop.message(), "Invalid ID = " + shown);
      EXPECT_EQ(stop.where().Text(), std::string("flavor.def, line 2: \"") + id + "\"");
    }
    EXPECT_EQ(table.Find(-1), std::nullopt);
  }
}

}  // namespace
