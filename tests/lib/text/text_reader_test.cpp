// The reader of the definition files: words, numbers, words found ahead,
// and a file read whole or mapped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <utility>

#include "files/files.hpp"
#include "stop/fatal.hpp"
#include "support/temp_dir.hpp"
#include "text/text_reader.hpp"
#include "text/word_index.hpp"

namespace {

TEST(TextReader, NumbersMustBeWholeDecimalWords) {
  struct Case {
    const char* word;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"12", true, 12},
      {"-2147483648", true, -2147483647 - 1},
      {"4294967295", true, -1},
      {"+7", true, 7},
      {"4294967296", false, 0},
      {"12a", false, 0},
      {"1.5", false, 0},
      {"-", false, 0},
      {"F01", false, 0},
      {"--5", false, 0},
      {"+-5", false, 0},
      {"-+5", false, 0},
      {"5-", false, 0},
      // Leading zeros change no value, however many there are.
      {"0000000000000000007", true, 7},
      {"-000000000000000000000000000000002147483648", true, -2147483647 - 1},
      {"+0000000000000000000000000004294967295", true, -1},
      {"00000000000000000000", true, 0},
      {"00000000000000000000004294967296", false, 0},
      {"0000000000000000000000000000000000012a", false, 0},
      {"000000000000000000000-5", false, 0},
  };
  for (const auto& c : cases) {
    toolkit::TextReader r("vertex.def", "VERTEX.TXT", std::string("V01 ") + c.word + "\n");
    r.ReadWord();
    if (c.ok) {
      EXPECT_EQ(r.ReadLong(), c.value) << c.word;
    } else {
      try {
        r.ReadLong();
        ADD_FAILURE() << c.word << " was accepted";
      } catch (const toolkit::FatalStop& stop) {
        EXPECT_EQ(stop.message(), "Invalid number in VERTEX.TXT");
        // The word at fault, quoted, after its line and the position after it.
        EXPECT_EQ(stop.where().Text(), "vertex.def, line 1, byte " +
                                           std::to_string(4 + std::strlen(c.word)) + ": \"" +
                                           c.word + "\"");
      }
    }
  }
}

// Words of definition texts for the readers' random tests: numbers of every
// width and sign around the edges of 16 and 32 bits (the first kLongWords
// are all longs), words too long to be a number, and words that are none.
const char* const kWords[] = {"0",
                              "7",
                              "-12",
                              "+40",
                              "-0",
                              "007",
                              "65535",
                              "65536",
                              "-32768",
                              "-32769",
                              "2147483647",
                              "2147483648",
                              "4294967295",
                              "-2147483647",
                              "-2147483648",
                              "12345678",
                              "123456789",
                              "4294967296",
                              "-2147483649",
                              "-1234567890123456",
                              "12345678901234567",
                              "123456789012345678",
                              "1234567890123456789",
                              "12345678901234567890",
                              "000000000000000000000042",
                              "-0000000000000000000032768",
                              "12345678a",
                              "1234567812345678a",
                              "--5",
                              "+",
                              "12a",
                              "F01",
                              "V01",
                              "REM",
                              "texr1000tex",
                              "\x01"};
constexpr std::size_t kLongWords = 17;
const char* const kGaps[] = {" ",  "  ", "   ",  "        ", "           ",
                             "\t", "\n", "\r\n", " \r\n  ",  "\f\v"};

// ReadLong and ReadInt read a number in one pass; they must give exactly
// what reading the word and converting it gives: the value, the position,
// and for anything else the stop with its line. Seeded random texts with
// runs of blanks, tabs and line ends of every length, and a Ctrl-Z.
TEST(TextReader, NumbersInOnePassAreTheWordAndItsValue) {
  std::mt19937 rng(9);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int i = 0; i < 40; ++i) {
      text += kGaps[rng() % std::size(kGaps)];
      text += kWords[rng() % std::size(kWords)];
    }
    if (round % 3 == 0) text.insert(rng() % text.size(), "\x1a");
    const bool ints = round % 2 == 1;
    toolkit::TextReader fast("flavor.def", "FLAVOR.TXT", text);
    toolkit::TextReader slow("flavor.def", "FLAVOR.TXT", text);
    for (int i = 0; i < 45; ++i) {
      std::optional<std::int64_t> got, want;
      std::string got_stop, want_stop;
      try {
        got = ints ? fast.ReadInt() : fast.ReadLong();
      } catch (const toolkit::FatalStop& stop) {
        got_stop = stop.message() + " / " + stop.where().Text();
      }
      const auto word = slow.ReadWord();
      std::int64_t v = 0;
      if (toolkit::ParseWholeNumber(word, ints ? -32768 : -2147483648LL,
                                    ints ? 65535 : 4294967295LL, v)) {
        want = ints ? static_cast<std::int16_t>(v) : static_cast<std::int32_t>(v);
      } else {
        // The slow path's stop, through the reader itself.
        toolkit::TextReader again("flavor.def", "FLAVOR.TXT", text);
        again.Seek(slow.Offset() - static_cast<std::int32_t>(word.size()));
        try {
          ints ? again.ReadInt() : again.ReadLong();
        } catch (const toolkit::FatalStop& stop) {
          want_stop = stop.message() + " / " + stop.where().Text();
        }
      }
      ASSERT_EQ(got, want) << "round " << round << " word " << i;
      ASSERT_EQ(got_stop, want_stop) << "round " << round << " word " << i;
      if (!got) break;
      ASSERT_EQ(fast.Offset(), slow.Offset()) << "round " << round << " word " << i;
      ASSERT_EQ(fast.Where().Text(), slow.Where().Text()) << "round " << round << " word " << i;
    }
  }
}

// The word index on its own: taken word by word it gives every word's end
// and, for a number of 32 bits, its value, whether found in one part or in
// two, across a step too long to keep in 16 bits; a position inside a word
// puts it out of step, and one between words back in step.
TEST(WordIndex, GivesEachWordsEndAndValue) {
  const std::string far(70000, ' ');
  const std::string text =
      "  12 abc -7\r\n" + far + "4294967296 x9 2147483647 " + far + "-2147483648";
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ' && text[i] != '\r' && text[i] != '\n' &&
        (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\r'))
      ends.push_back(i + 1);
  const std::int32_t read = toolkit::WordIndex::kReadTheWord;
  const std::vector<std::int32_t> values = {12, read, -7, read, read, 2147483647, read};
  for (const std::size_t split_from : {std::string::npos, std::size_t{0}}) {
    SCOPED_TRACE(split_from == 0 ? "two parts" : "one part");
    toolkit::WordIndex index;
    const int parts = index.Prepare(text, 0, text.size(), split_from);
    EXPECT_EQ(parts, split_from == 0 ? 2 : 1);
    for (int part = 0; part < parts; ++part)
      index.FindPart(part);
    index.Join();
    ASSERT_TRUE(index.Found());
    index.Follow(0);
    std::vector<std::size_t> found_ends;
    std::vector<std::int32_t> found_values;
    while (index.InStep()) {
      found_values.push_back(index.NextValue());
      found_ends.push_back(index.TakeWord());
    }
    EXPECT_EQ(found_ends, ends);
    EXPECT_EQ(found_values, values);
    index.Follow(ends[1] - 1);  // inside "abc"
    EXPECT_FALSE(index.InStep());
    index.Follow(ends[1]);
    ASSERT_TRUE(index.InStep());
    EXPECT_EQ(index.NextValue(), -7);
    EXPECT_EQ(index.TakeWord(), ends[2]);
  }
}

// A reader that found its words ahead (IndexWords) reads exactly what one
// reading the characters reads: every result, position, place and stop,
// through any mix of reads, comment lines skipped, and jumps back into the
// word just read (the cut names of N1) or anywhere else. Seeded random
// texts of numbers of every width, words that are none, comments, line
// ends and a Ctrl-Z; the words found in one part or in two.
TEST(TextReader, WordsFoundAheadReadAsTheCharacters) {
  std::mt19937 rng(21);
  for (int round = 0; round < 400; ++round) {
    std::string text = round % 5 == 0 ? "  " : "";
    const int count = 1 + static_cast<int>(rng() % 60);
    // Some texts hold plain numbers only, so that reads go on to the end.
    const std::size_t kinds = round % 3 == 2 ? kLongWords : std::size(kWords);
    for (int i = 0; i < count; ++i) {
      text += kWords[rng() % kinds];
      text += kGaps[rng() % std::size(kGaps)];
    }
    // Words far apart: 64 KiB of blanks or of a comment between two words.
    if (round % 9 == 4) text.insert(rng() % text.size(), std::string(70000, ' ') + "5 ");
    if (round % 9 == 7) text.insert(0, "REM " + std::string(70000, 'x') + "\n7 ");
    if (round % 4 == 1) text.resize(text.size() - 1);  // a last word without a separator
    if (round % 3 == 0) text.insert(rng() % text.size(), "\x1a");
    toolkit::TextReader ahead("flavor.def", "FLAVOR.TXT", text);
    toolkit::TextReader plain("flavor.def", "FLAVOR.TXT", text);
    // Every other text's words are found in two parts, cut in the middle.
    if (round % 2 == 0) {
      ahead.IndexWords();
    } else {
      const int parts = ahead.PrepareWords(0);
      for (int part = parts - 1; part >= 0; --part)
        ahead.IndexWordsPart(part);
      ahead.JoinWords();
    }
    const auto state = [](const toolkit::TextReader& r) {
      return std::to_string(r.Offset()) + (r.End() ? " end " : " ") +
             std::to_string(r.WordStart()) + " " + r.WhereWithByte().Text();
    };
    for (int step = 0; step < 80; ++step) {
      const unsigned op = rng() % 10;
      const int back = static_cast<int>(rng() % 12);
      const auto run = [&](toolkit::TextReader& r) -> std::string {
        try {
          switch (op) {
            case 0:
            case 1:
            case 2:
              return std::to_string(r.ReadLong());
            case 3:
            case 4:
              return std::to_string(r.ReadInt());
            case 5:
            case 6:
              return std::string(r.ReadWord());
            case 7:
              r.SkipLine();
              return "skipped";
            case 8:
              r.Seek(std::max(0, r.Offset() - back));  // back into the word, or further
              return "seek";
            default:
              r.Seek(std::min(r.Size(), r.Offset() + back));
              return "seek";
          }
        } catch (const toolkit::FatalStop& stop) {
          return "stop: " + stop.message() + " / " + stop.where().Text();
        }
      };
      const std::string got = run(ahead);
      const std::string want = run(plain);
      ASSERT_EQ(got, want) << "round " << round << " step " << step << " op " << op;
      ASSERT_EQ(ahead.Offset(), plain.Offset()) << "round " << round << " step " << step;
      // The place of the last word is found when asked for: asked now and
      // then, so that reads, skips and jumps come between.
      if (rng() % 4 == 0) {
        ASSERT_EQ(state(ahead), state(plain)) << "round " << round << " step " << step;
      }
    }
  }
}

// reshape maps the definition files: the text is the file's, a file with
// nothing in it is read, and a reader over either reads the same words.
TEST(FileText, RegularFilesAreMappedAndEmptyOnesRead) {
  testing_support::TempDir dir;
  const std::string text = "REM x\r\nTYP 1\nV01 4 1 2 3\x1a trailing";
  dir.Write("vertex.def", text);
  dir.Write("flavor.def", std::string());
  toolkit::FileText mapped = toolkit::ReadOwnFileText((dir / "vertex.def").string());
  toolkit::FileText empty = toolkit::ReadOwnFileText((dir / "flavor.def").string());
#ifndef _WIN32
  ASSERT_TRUE(mapped.mapped.has_value());
  EXPECT_EQ(mapped.mapped->text(), text);
#endif
  EXPECT_FALSE(empty.mapped.has_value());
  EXPECT_EQ(empty.read, "");
  toolkit::TextReader from_file("vertex.def", "VERTEX.TXT", std::move(mapped));
  toolkit::TextReader from_string("vertex.def", "VERTEX.TXT", text);
  for (;;) {
    const std::string_view a = from_file.ReadWord();
    ASSERT_EQ(a, from_string.ReadWord());
    ASSERT_EQ(from_file.Offset(), from_string.Offset());
    if (a.empty()) break;
  }
  EXPECT_EQ(from_file.Size(), from_string.Size());
}

// Words are what lies between white space, whatever else they hold
// (control characters, bytes above 127), up to the end of the text.
TEST(TextReader, WordsAreTheTextSplitAtWhiteSpace) {
  std::mt19937 rng(5);
  const char alphabet[] = {'a',  '7',  '-',  ' ',    ' ',    ' ', '\t',   '\r',   '\n',
                           '\v', '\f', '\0', '\x01', '\x1f', '!', '\x80', '\xa0', '\xff'};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const auto length = rng() % 90;
    for (std::size_t i = 0; i < length; ++i)
      text += alphabet[rng() % std::size(alphabet)];
    std::vector<std::string> want;
    std::string word;
    for (const char c : text) {
      if (std::string_view(" \t\r\n\v\f").find(c) != std::string_view::npos) {
        if (!word.empty()) want.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    if (!word.empty()) want.push_back(word);
    toolkit::TextReader r("vertex.def", "VERTEX.TXT", text);
    std::vector<std::string> got;
    for (auto w = r.ReadWord(); !w.empty(); w = r.ReadWord())
      got.emplace_back(w);
    ASSERT_EQ(got, want) << "round " << round;
  }
}

}  // namespace
