// The framing every definition file shares: the keyword loop past comments
// to the end at CTRL-Z, and the TYP line after the comments.
#include <gtest/gtest.h>

#include <string_view>

#include "definitions/def_framing.hpp"
#include "stop/fatal.hpp"
#include "support/fixture.hpp"
#include "text/text_reader.hpp"

namespace {

using testing_support::Crlf;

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

TEST(Framing, TypeLineAfterCommentsAndZeroType) {
  toolkit::TextReader a("vertex.def", "VERTEX.TXT", Crlf("REM x\nREM y\nTYP 2\nVTX 1"));
  EXPECT_EQ(toolkit::GetFileType(a), 2);
  EXPECT_EQ(a.ReadWord(), "VTX");
  toolkit::TextReader b("vertex.def", "VERTEX.TXT", "TYP 0\nTYP 1\n");
  EXPECT_EQ(toolkit::GetFileType(b), 1);
  toolkit::TextReader c("vertex.def", "VERTEX.TXT", "REM only\n");
  EXPECT_THROW(toolkit::GetFileType(c), toolkit::FatalStop);
}

}  // namespace
