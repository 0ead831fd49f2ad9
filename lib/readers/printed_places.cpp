/*
 * Works out where a word of an N1 object stands in the definition text printed for it: its line,
 * its characters and its byte range, without printing the records. The constructor builds the
 * whole head of the flavor text but keeps only the size of the vertex head. Count finds a word
 * inside the flavor head, while RecordWord starts at the end of a head and adds up the widths of
 * the records before the wanted one. The results hold only while the keywords and widths used here
 * are those of the printer.
 */
#include "readers/printed_places.hpp"

#include <algorithm>

#include "definitions/def_framing.hpp"
#include "fields/number_format.hpp"
#include "formats/definition_grammar.hpp"
#include "formats/n1_records.hpp"
#include "text/text_writer.hpp"

namespace readers {
namespace grammar = formats::grammar;
namespace {

// The banner's and the type line's lines in each file.
constexpr std::int64_t kFlavorBannerLines = 4;
// The vertex head is kept as a size alone, so its lines cannot be counted later; this number must
// match what InitFiles writes.
constexpr std::int64_t kVertexHeadLines = 5;
constexpr std::int64_t kLineEnd = 2;  // CR LF

std::string Field(std::int64_t v, int width) {
  std::string text;
  toolkit::AppendField(text, v, width);
  return text;
}

std::int64_t Lines(std::string_view text) {
  return std::count(text.begin(), text.end(), '\n');
}

}  // namespace

toolkit::Location PrintedWord::Where(std::string file) const {
  return toolkit::Location::InText(std::move(file), line, text);
}

// The byte given is the offset just past the word's last character, not that of its first.
toolkit::Location PrintedWord::WhereWithByte(std::string file) const {
  toolkit::Location where = Where(std::move(file));
  where.byte = end;
  return where;
}

PrintedPlaces::PrintedPlaces(const n1object::N1Object& model) : model_(model) {
  toolkit::TextWriter flavor, vertex;
  toolkit::InitFiles(flavor, vertex, grammar::kN1Type);
  flavor_head_ = flavor.Text();
  vertex_head_ = static_cast<std::int64_t>(vertex.Text().size());
  flavor_head_.append(grammar::kCountsKeyword).append(" ");
  for (const std::int32_t count : model.counts)
    toolkit::AppendField(flavor_head_, count, grammar::kN1Counts.field_width);
  flavor_head_ += "\r\n";
  for (std::size_t i = 0; i < model.NameCount(); ++i) {
    flavor_head_.append(grammar::kFileKeyword).append(" ");
    toolkit::AppendPadded(flavor_head_, model.Name(i), grammar::kFileNameWidth);
    flavor_head_ += "\r\n";
  }
}

PrintedWord PrintedPlaces::Count(int i) const {
  std::int64_t at = 0;
  for (int k = 0; k < kFlavorBannerLines; ++k)
    at = static_cast<std::int64_t>(flavor_head_.find('\n', static_cast<std::size_t>(at))) + 1;
  // The counts as the NUM line prints them: a field may take a blank before
  // it from the field before it.
  std::string line = std::string(grammar::kCountsKeyword) + " ";
  PrintedWord word{kFlavorBannerLines + 1, 0, 0, {}};
  // The counts before the wanted one are printed too, because a field wider than its width moves
  // those after it. The index must lie within the model's counts.
  for (int k = 0; k <= i; ++k) {
    toolkit::AppendField(line, model_.counts[static_cast<std::size_t>(k)],
                         grammar::kN1Counts.field_width);
    // The blank after the keyword is in the line from the start, so this search cannot fail.
    const std::size_t start = line.find_last_of(' ') + 1;
    word.start = at + static_cast<std::int64_t>(start);
    word.end = at + static_cast<std::int64_t>(line.size());
    word.text = line.substr(start);
  }
  return word;
}

// Word 0 is the keyword, word 1 the ID, and word n from 2 on is field n - 2; word 4 thus starts
// two field widths after the head.
PrintedWord PrintedPlaces::RecordWord(const n1object::RecordList& list, std::size_t i,
                                      std::size_t word) const {
  // The list is recognized by its address: a copy of the flavors would be placed in the vertex
  // text.
  const bool flavors = &list == &model_.flavors;
  std::int64_t line = flavors ? Lines(flavor_head_) + 1 : kVertexHeadLines + 1;
  std::int64_t at = flavors ? static_cast<std::int64_t>(flavor_head_.size()) : vertex_head_;
  // The head of a record's line: keyword, blank, ID.
  const auto head = [&](std::size_t r) {
    return static_cast<std::int64_t>(
        list.records[r].kind->keyword.size() + 1 +
        Field(list.records[r].id, grammar::kN1Record.head_width).size());
  };
  for (std::size_t r = 0; r < i; ++r) {
    at += head(r) + grammar::kFieldWidth * static_cast<std::int64_t>(list.Fields(r).size()) +
          kLineEnd;
    ++line;
  }
  const n1object::Record& record = list.records[i];
  PrintedWord place{line, 0, 0, {}};
  if (word == 0) {
    place.start = at;
    place.end = at + static_cast<std::int64_t>(record.kind->keyword.size());
    place.text = record.kind->keyword;
    return place;
  }
  const bool id = word == 1;
  const std::int64_t v = id ? record.id : list.Fields(i)[word - 2];
  const std::string field = Field(v, id ? grammar::kN1Record.head_width : grammar::kFieldWidth);
  const std::int64_t field_start =
      id ? at + static_cast<std::int64_t>(record.kind->keyword.size() + 1)
         : at + head(i) + grammar::kFieldWidth * static_cast<std::int64_t>(word - 2);
  place.end = field_start + static_cast<std::int64_t>(field.size());
  place.text = field.substr(field.find_first_not_of(' '));
  // The padding is on the left, so the start is counted back from the end of the field.
  place.start = place.end - static_cast<std::int64_t>(place.text.size());
  return place;
}

}  // namespace readers
