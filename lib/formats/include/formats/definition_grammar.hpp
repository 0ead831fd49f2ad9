#pragma once
// The grammar of the definition files: the words that are not record kinds,
// the banners, and the form of every line, for both directions. The printer
// of the readers writes each line from its form; the parser of the writers,
// shapeview's and shapeobj's readers of the definition files and shapeobj's
// writer of coordinates read and write by the same forms.
//
// A line is a keyword, a lead (one blank, or nothing for VTX), a head (the
// record's ID, a table entry's index, blanks, or nothing), then number
// fields, each right-aligned in its width as printf's "%*ld" (ints as
// "%*d") writes it. A number that fills its whole width and would touch the
// text before it gets one blank first, so that every field reads back as a
// word of its own (the NUM counts at 100 or more, the first long of a VTX
// line at six characters or more, any field at its full width).
//
// Readers do not depend on the columns: they take the text as words
// separated by white space. A comment is the word REM and the rest of its
// line; it may stand wherever a keyword is due, never inside a record.
#include <array>
#include <cstdint>
#include <string_view>

namespace formats::grammar {

// The words of the grammar that name no record kind.
inline constexpr std::string_view kComment = "REM";          // the rest of the line is skipped
inline constexpr std::string_view kTypeKeyword = "TYP";      // "TYP %d": the variant of the pair
inline constexpr std::string_view kCountsKeyword = "NUM";    // N1: the three needed-file counts
inline constexpr std::string_view kFileKeyword = "FIL";      // one needed file's name
inline constexpr std::string_view kHandlersKeyword = "HND";  // GP: the HAND list

constexpr bool IsComment(std::string_view word) {
  return word == kComment;
}

// The number of the type line: which variant a pair of files describes.
inline constexpr int kN1Type = 1;
inline constexpr int kN2Type = 2;
inline constexpr int kGPType = 3;

// The banners at the top of the two files: four comment lines of 58
// characters each. vertex.def's type line follows its banner.
inline constexpr std::string_view kBannerStars =
    "REM ******************************************************";
inline constexpr std::string_view kBannerComments =
    "REM     You can put any comments using the REM keyword    ";
inline constexpr std::array<std::string_view, 4> kFlavorBanner = {
    kBannerStars, kBannerComments, "REM This TXT file allows you to change flavor definitions ",
    kBannerStars};
inline constexpr std::array<std::string_view, 4> kVertexBanner = {
    kBannerStars, kBannerComments, "REM This TXT file allows you to change vertex definitions ",
    kBannerStars};

// The columns of every field of a record line: "%12ld" for a long, "%12d"
// for an int. Zero longs are not shown.
inline constexpr int kFieldWidth = 12;

// What stands between the keyword and the head.
enum class Lead : std::uint8_t {
  Blank,    // one blank
  Nothing,  // the head or the first field touches the keyword (VTX)
};
constexpr std::string_view LeadText(Lead lead) {
  return lead == Lead::Blank ? " " : "";
}

// What stands between the lead and the fields.
enum class Head : std::uint8_t {
  None,   // nothing: the fields follow the lead
  Id,     // the record's ID (its offset from the record base)
  Index,  // the entry's place in its table, from 0
  Blank,  // blanks as wide as an ID: the fields stand where a flavor's do
};

// The form of one kind of line.
struct LineForm {
  std::string_view keyword = {};  // empty: the keyword of the record kind printed
  Lead lead = Lead::Blank;
  Head head = Head::None;
  int head_width = 0;             // the columns of the head
  int first_width = kFieldWidth;  // the columns of the first field
  int field_width = kFieldWidth;  // the columns of every further field
  // The same form in printf's terms ("..." for a field list that goes on).
  std::string_view printf_form = {};
};

// "TYP 1": the type line of vertex.def, the number as it is.
inline constexpr LineForm kTypeLine{
    .keyword = kTypeKeyword, .first_width = 0, .printf_form = "TYP %d"};

// "FIL " and a needed file's name right-aligned in 8 columns (a longer
// name is kept whole). Readers take the name as the next word.
inline constexpr LineForm kFileLine{.keyword = kFileKeyword, .printf_form = "FIL %8s"};
inline constexpr int kFileNameWidth = 8;

// N1: the counts of the needed files, then flavor, vertex and empty
// records, each headed by its ID: V01 "%6ld%12ld%12ld%12ld" (x, y, z), V02
// the same and "%12d%12d", F00 "%6ld".
inline constexpr LineForm kN1Counts{.keyword = kCountsKeyword,
                                    .first_width = 3,
                                    .field_width = 3,
                                    .printf_form = "NUM %3ld%3ld%3ld"};
inline constexpr LineForm kN1Record{
    .head = Head::Id, .head_width = 6, .printf_form = "F01 %6ld%12ld..."};

// N2: flavors headed by their IDs; a VTX line per PREP entry, its first
// long right after the keyword.
inline constexpr LineForm kN2Record{
    .head = Head::Id, .head_width = 6, .printf_form = "F02 %6ld%12ld..."};
inline constexpr LineForm kN2Vertex{
    .lead = Lead::Nothing, .first_width = 6, .printf_form = "VTX%6ld%12ld%12ld%12ld"};

// GP: flavors headed by their IDs; NRM, XYZ and PLN lines headed by the
// entry's index; the HND line, its longs where a flavor's fields stand.
inline constexpr LineForm kGPRecord{
    .head = Head::Id, .head_width = 7, .printf_form = "F03 %7ld%12ld..."};
inline constexpr LineForm kGPTableEntry{
    .head = Head::Index, .head_width = 5, .printf_form = "NRM %5d%12ld%12ld%12ld%12ld"};
inline constexpr LineForm kGPHandlers{.keyword = kHandlersKeyword,
                                      .head = Head::Blank,
                                      .head_width = kGPRecord.head_width,
                                      .printf_form = "HND        %12ld..."};

// The coordinates of an N1 vertex line: x, y (horizontal) and z (height),
// the fields of V01 and V02 right after the ID (the record's fields 1 to 3,
// behind its zero long).
inline constexpr std::array<std::size_t, 3> kVertexCoordinates = {1, 2, 3};

}  // namespace formats::grammar
