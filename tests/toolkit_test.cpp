// The toolkit's field formats, text reading, framing and exact scaling.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <utility>

#include "binary/binary_reader.hpp"
#include "binary/binary_writer.hpp"
#include "console/screen.hpp"
#include "definitions/def_framing.hpp"
#include "fields/number_format.hpp"
#include "files/files.hpp"
#include "platform/cleanup.hpp"
#include "scaling/scaling.hpp"
#include "stop/fatal.hpp"
#include "support/fixture.hpp"
#include "support/run.hpp"
#include "text/text_reader.hpp"
#include "text/word_index.hpp"

namespace {

using testing_support::Bytes;
using testing_support::Crlf;

TEST(NumberFormat, MatchesPrintfWidths) {
  struct Case {
    std::int64_t v;
    int width;
    const char* expected;
  } cases[] = {
      {-1, 12, "          -1"}, {-2147483648LL, 12, " -2147483648"},
      {123456, 6, "123456"},    {1234567, 6, "1234567"},
      {-5, 6, "    -5"},        {0, 0, "0"},
  };
  for (const auto& c : cases) {
    std::string out;
    toolkit::AppendNumber(out, c.v, c.width);
    EXPECT_EQ(out, c.expected) << c.v;
  }
}

TEST(NumberFormat, FieldThatFillsItsWidthGetsABlankBeforeIt) {
  std::string line = "NUM";
  toolkit::AppendField(line, 5, 3);    // does not fill: as printf
  toolkit::AppendField(line, 100, 3);  // fills, after a digit: one blank first
  toolkit::AppendField(line, 7, 3);
  EXPECT_EQ(line, "NUM  5 100  7");
  std::string vtx = "VTX";
  toolkit::AppendField(vtx, 100000, 6);
  EXPECT_EQ(vtx, "VTX 100000");
  std::string after_blank = "F01 ";
  toolkit::AppendField(after_blank, 123456, 6);
  EXPECT_EQ(after_blank, "F01 123456");
}

TEST(TextReader, WordsCommentsAndCtrlZ) {
  toolkit::TextReader r("flavor.def", "FLAVOR.TXT",
                        Crlf("REM a comment that is long enough\nF01  4\t 7\n\x1a"
                             "F02 9\n"));
  std::string_view key;
  ASSERT_TRUE(toolkit::NextKeyword(r, key));
  EXPECT_EQ(key, "F01");
  EXPECT_EQ(r.ReadLong(), 4);
  EXPECT_EQ(r.ReadLong(), 7);
  EXPECT_FALSE(toolkit::NextKeyword(r, key));  // Ctrl-Z ends the text
}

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

// Objects are written in pieces: every byte arrives, at the piece edges and
// in a last piece cut short, whether the file is replaced or written beside
// a task run meanwhile.
TEST(FileWrite, ObjectsOfEverySizeArriveWhole) {
  testing_support::TempDir dir;
  const std::string path = (dir / "out.3do").string();
  std::mt19937 rng(7);
  for (const std::size_t size : {0u, 1u, 262143u, 262144u, 262145u, 1048576u, 3000001u}) {
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(rng());
    toolkit::WriteOutput(path, bytes);
    EXPECT_EQ(dir.ReadBytes("out.3do"), bytes) << size;
    std::reverse(bytes.begin(), bytes.end());
    bool ran = false;
    toolkit::WriteOutput(path, bytes, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(dir.ReadBytes("out.3do"), bytes) << size;
  }
}

#ifndef _WIN32
// A definition file that another program cuts short while it is mapped
// ends the run as a stop does: a message, status 1, and the run's temporary
// files removed (any other fault is no such stop).
TEST(FileTextDeathTest, AFileCutShortWhileMappedStopsTheRun) {
  testing_support::TempDir dir;
  const std::string path = (dir / "flavor.def").string();
  const std::string temporary = (dir / "offsets.tmp").string();
  dir.Write("flavor.def", std::string(3 * 4096, '7'));
  dir.Write("offsets.tmp", std::string("slots"));
  EXPECT_EXIT(
      {
        toolkit::platform::RegisterTemporary(temporary);
        const toolkit::FileText text = toolkit::ReadOwnFileText(path);
        if (!text.mapped) std::exit(3);
        if (truncate(path.c_str(), 0) != 0) std::exit(4);
        volatile char c = text.mapped->text()[2 * 4096];
        (void)c;
        std::exit(5);
      },
      testing::ExitedWithCode(1), "flavor.def was cut short by another program while it was read");
  EXPECT_FALSE(dir.Has("offsets.tmp"));
}
#endif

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

TEST(Framing, TypeLineAfterCommentsAndZeroType) {
  toolkit::TextReader a("vertex.def", "VERTEX.TXT", Crlf("REM x\nREM y\nTYP 2\nVTX 1"));
  EXPECT_EQ(toolkit::GetFileType(a), 2);
  EXPECT_EQ(a.ReadWord(), "VTX");
  toolkit::TextReader b("vertex.def", "VERTEX.TXT", "TYP 0\nTYP 1\n");
  EXPECT_EQ(toolkit::GetFileType(b), 1);
  toolkit::TextReader c("vertex.def", "VERTEX.TXT", "REM only\n");
  EXPECT_THROW(toolkit::GetFileType(c), toolkit::FatalStop);
}

TEST(Scaling, ExactProductTruncatedTowardZero) {
  struct Case {
    std::int32_t v;
    float f;
    std::int32_t expected;
  } cases[] = {
      {7, 0.5f, 3},
      {-7, 0.5f, -3},
      {-7, 1.5f, -10},
      {7, 1.5f, 10},
      {10, 0.9f, 8},
      {1000, 0.9f, 899},
      {2134434705, 0.96f, 2049057270},
      {123, 0.0f, 0},
      {5, -2.0f, -10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toolkit::ScaleLong(c.v, c.f), c.expected) << c.v << " x " << c.f;
  }
  EXPECT_FALSE(toolkit::ScaleLong(2000000000, 1.5f).has_value());
  EXPECT_FALSE(toolkit::ScaleLong(-2147483647 - 1, -1.0f).has_value());
}

TEST(BinaryReader, ReadsBeyondTheEndGiveZeros) {
  const auto bytes = Bytes().L(0x01020304).B(0xFF).bytes();
  toolkit::BinaryReader r(bytes);
  EXPECT_EQ(r.ReadLong(), 0x01020304);
  EXPECT_FALSE(r.End());
  EXPECT_EQ(r.ReadLong(), 0xFF);
  EXPECT_TRUE(r.End());
  EXPECT_EQ(r.ReadLong(), 0);
}

// A run of longs read or written at once is the long-by-long loop: from
// any start (before the file and past its end too) and with a ragged end;
// written over a part of the file and past its end.
TEST(BinaryReader, RunsOfLongsAreTheLongByLongLoop) {
  std::vector<std::uint8_t> bytes(11);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(0x91 + 13 * i);
  for (int start = -5; start <= 14; ++start) {
    for (std::size_t n = 0; n <= 4; ++n) {
      toolkit::BinaryReader bulk(bytes), single(bytes);
      bulk.Seek(start);
      single.Seek(start);
      std::vector<std::int32_t> got(n), want(n);
      bulk.ReadLongs(got);
      for (auto& v : want)
        v = single.ReadLong();
      ASSERT_EQ(got, want) << start << " " << n;
      ASSERT_EQ(bulk.Offset(), single.Offset());
      toolkit::BinaryWriter w_bulk, w_single;
      w_bulk.WriteText("0123456789abc");
      w_single.WriteText("0123456789abc");
      const auto at = static_cast<std::size_t>(start + 5);
      w_bulk.Seek(at);
      w_single.Seek(at);
      w_bulk.WriteLongs(want);
      for (const auto v : want)
        w_single.WriteLong(v);
      ASSERT_EQ(w_bulk.Bytes(), w_single.Bytes()) << start << " " << n;
      ASSERT_EQ(w_bulk.Offset(), w_single.Offset());
    }
  }
}

// The scan for a stop long gives what reading long by long gives, from any
// start (before the file too) and with a ragged end.
TEST(BinaryReader, ReadLongsUntilIsTheLongByLongLoop) {
  auto stop = [](std::int32_t v) { return v < 0; };
  for (int size = 0; size <= 13; ++size) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
      bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 5 == 3 ? 0x80 : 1 + i);
    for (int start = -5; start <= 15; ++start) {
      toolkit::BinaryReader fast(bytes), slow(bytes);
      fast.Seek(start);
      slow.Seek(start);
      for (int round = 0; round < 4; ++round) {
        std::int32_t v = 0;
        while (!stop(v) && !slow.End())
          v = slow.ReadLong();
        ASSERT_EQ(fast.ReadLongsUntil(stop), v) << size << " from " << start;
        ASSERT_EQ(fast.Offset(), slow.Offset()) << size << " from " << start;
      }
    }
  }
}

// Room made ready beforehand changes nothing of what is written: the bytes
// are exactly those written, patches and gaps included, within the room and
// past it, whether all of the room is touched or only its start.
TEST(BinaryWriter, RoomTouchedBeforehandKeepsTheBytesExact) {
  const std::pair<std::size_t, std::size_t> rooms[] = {
      {0, 0}, {6, 6}, {100000, 100000}, {100000, 3}, {6, 0}};
  for (const auto& [room, touched] : rooms) {
    toolkit::BinaryWriter out;
    out.ReserveTouched(room, touched);
    out.WriteLong(0x01020304);
    out.WriteInt(-2);
    out.Seek(0);
    out.WriteShort(0xAA);
    out.SeekEnd();
    out.Seek(out.Size() + 2);  // a gap of two zeros
    out.WriteShort(7);
    EXPECT_EQ(out.Bytes(), (std::vector<std::uint8_t>{0xAA, 3, 2, 1, 0xFE, 0xFF, 0, 0, 7}))
        << room << " " << touched;
  }
}

// A spill that hands bytes on only when it settles, as a writing thread that
// lags behind would, and that checks the writer's promise meanwhile: the
// bytes it took are neither changed nor moved before it settles.
struct LaggingSpill : toolkit::BinaryWriter::Spill {
  struct Taken {
    std::size_t offset;
    std::span<const std::uint8_t> bytes;
    std::vector<std::uint8_t> copy;
  };
  std::vector<std::uint8_t> file;
  std::vector<Taken> pending;
  int takes = 0;
  void Take(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    pending.push_back({offset, bytes, {bytes.begin(), bytes.end()}});
    ++takes;
  }
  void Settle() override {
    for (const Taken& t : pending) {
      ASSERT_TRUE(std::equal(t.bytes.begin(), t.bytes.end(), t.copy.begin(), t.copy.end()))
          << "bytes at " << t.offset << " changed before the spill settled";
      if (file.size() < t.offset + t.bytes.size()) file.resize(t.offset + t.bytes.size());
      std::copy(t.bytes.begin(), t.bytes.end(), file.begin() + static_cast<long>(t.offset));
    }
    pending.clear();
  }
};

// Bytes handed on while they are written add up, laid out by offset, to
// exactly the bytes written: seeded runs of every kind of write, with
// patches of bytes already handed on, gaps past the end and a buffer that
// outgrows its room, for pieces of several sizes.
TEST(BinaryWriter, SpilledBytesAreTheBytesWritten) {
  for (const std::size_t piece :
       {std::size_t{2}, std::size_t{7}, std::size_t{64}, std::size_t{4096}}) {
    for (const std::size_t room : {std::size_t{0}, std::size_t{300}, std::size_t{1} << 20}) {
      for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message()
                     << "piece " << piece << " room " << room << " seed " << seed);
        std::mt19937 rng(seed);
        toolkit::BinaryWriter plain, spilled;
        LaggingSpill spill;
        spilled.ReserveTouched(room, seed == 3 ? room / 3 : room);  // a third touched
        spilled.SpillTo(spill, piece);
        auto both = [&](const auto& write) {
          write(plain);
          write(spilled);
        };
        for (int op = 0; op < 3000; ++op) {
          const unsigned r = rng() % 100;
          const auto v = static_cast<std::int32_t>(rng());
          if (r < 30) {
            both([&](toolkit::BinaryWriter& w) { w.WriteLong(v); });
          } else if (r < 45) {
            both([&](toolkit::BinaryWriter& w) { w.WriteInt(static_cast<std::int16_t>(v)); });
          } else if (r < 55) {
            both([&](toolkit::BinaryWriter& w) { w.WriteShort(static_cast<std::uint8_t>(v)); });
          } else if (r < 70) {
            const std::vector<std::int32_t> longs(rng() % 40, v);
            both([&](toolkit::BinaryWriter& w) { w.WriteLongs(longs); });
          } else if (r < 80) {
            const std::string text(rng() % 50, static_cast<char>('a' + rng() % 26));
            both([&](toolkit::BinaryWriter& w) { w.WriteText(text); });
          } else if (r < 97 && plain.Size() > 0) {
            // A patch somewhere before the end (it may run past it), then on at the end.
            const std::size_t at = rng() % plain.Size();
            both([&](toolkit::BinaryWriter& w) {
              w.Seek(at);
              w.WriteLong(v);
              w.SeekEnd();
            });
          } else {
            // A gap of zeros past the end; the writing goes on after it.
            const std::size_t at = plain.Size() + rng() % 9;
            both([&](toolkit::BinaryWriter& w) {
              w.Seek(at);
              w.WriteInt(static_cast<std::int16_t>(v));
            });
          }
        }
        const int taken_while_writing = spill.takes;
        spilled.FinishSpill();
        const std::vector<std::uint8_t>& want = plain.Bytes();
        EXPECT_GT(taken_while_writing, 0);
        EXPECT_TRUE(spill.pending.empty());
        EXPECT_EQ(spill.file, want);
        EXPECT_EQ(spilled.Bytes(), want);
      }
    }
  }
}

TEST(Screen, BannerTitleAtColumn22AndLogForm) {
  toolkit::Screen screen(toolkit::Screen::Mode::Log);
  screen.PrintHeader("Unshape v6.0");
  screen.WriteProgress(39, 6, 5, 10);  // nothing in a log
  screen.Check(77);                    // nothing in a log
  const std::string& text = screen.Captured();
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  // Row 2: 21 columns of logo (box-drawing characters are 3 bytes, one column each).
  const auto row2_start = text.find('\n') + 1;
  const auto title = text.find("** Unshape v6.0 ** \n");
  ASSERT_NE(title, std::string::npos);
  std::size_t columns = 0;
  for (std::size_t i = row2_start; i < title; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++columns;
  }
  EXPECT_EQ(columns, 21u);
  EXPECT_NE(text.find(std::string(78, '-') + "\n"), std::string::npos);
}

}  // namespace
