// The journal of the track files: staged from memory as from the files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/track_journal.hpp"
#include "support/temp_dir.hpp"

namespace {

using testing_support::TempDir;

// The journal of files staged from memory records what reading them back
// would: the same journal, byte for byte.
TEST(TrackJournalContent, GivenFromMemoryIsWhatTheFileHolds) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"t.3do", std::string(70001, '\x7f') + "end"}, {"t.trk", "trk"}, {"t.txt", ""}};
  auto journal_of = [&](bool from_memory) {
    TempDir dir;
    std::vector<toolkit::StagedReplacement> staged;
    for (const auto& [name, text] : files) {
      dir.Write(name, "old " + name);
      dir.Write(name + ".staged", text);
      toolkit::StagedReplacement r{(dir / (name + ".staged")).string(), (dir / name).string()};
      const std::vector<std::uint8_t> bytes(text.begin(), text.end());
      if (from_memory) r.content = toolkit::ContentOf(bytes);
      staged.push_back(r);
    }
    auto journal = toolkit::TrackJournal::Begin((dir / "t").string(), staged);
    const std::string text = dir.Read("t.journal");
    journal.PutBack();
    for (const auto& [name, bytes] : files)
      EXPECT_EQ(dir.Read(name), "old " + name);
    return text;
  };
  const std::string read_back = journal_of(false);
  EXPECT_NE(read_back.find("70004 "), std::string::npos) << read_back;
  EXPECT_EQ(journal_of(true), read_back);
}

}  // namespace
