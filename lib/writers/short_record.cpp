#include "writers/short_record.hpp"

#include <algorithm>
#include <vector>

#include "fields/number_format.hpp"
#include "formats/definition_grammar.hpp"
#include "formats/n1_records.hpp"
#include "formats/n2_records.hpp"

namespace writers {
namespace {

constexpr std::string_view kChainStop = "Unexpected error in Flavor 13";

// The keywords that stand at the start of a line of the definition files.
bool IsKeyword(std::string_view word) {
  namespace n1 = formats::n1;
  namespace n2 = formats::n2;
  namespace grammar = formats::grammar;
  return grammar::IsComment(word) || word == grammar::kCountsKeyword ||
         word == grammar::kFileKeyword || word == grammar::kTypeKeyword ||
         word == n1::kV01.keyword || word == n1::kV02.keyword || word == n1::kF00.keyword ||
         word == n2::kVtx.keyword || n1::kVariant.FindByKeyword(word) != nullptr ||
         n2::kVariant.FindByKeyword(word) != nullptr;
}

// Every record starts with its ID but an N2 vertex entry, which is four
// values and nothing else.
bool HasId(const formats::RecordKind& kind) {
  return &kind != &formats::n2::kVtx;
}

// The numbers a record of a body-rule kind needs: its fixed part and the
// runs its values give. Zero when they give no layout.
std::int64_t BodyRecordFields(const formats::RecordKind& kind,
                              std::span<const std::int32_t> fixed) {
  const formats::Runs runs = kind.body(fixed);
  if (!runs.valid) return 0;
  auto total = static_cast<std::int64_t>(fixed.size());
  for (std::size_t i = 0; i < runs.size; ++i)
    total += std::max<std::int64_t>(runs.run[i].count, 0);
  return total;
}

void AppendCount(std::string& text, std::size_t have, std::int64_t need, std::string_view what) {
  toolkit::AppendNumber(text, static_cast<std::int64_t>(have), 0);
  text += " of ";
  text.append(what.substr(0, what.find('#')));
  toolkit::AppendNumber(text, need, 0);
  text.append(what.substr(what.find('#') + 1));
}

}  // namespace

std::string ShortRecordLine(const formats::RecordKind& kind, std::int64_t line,
                            std::span<const std::int32_t> numbers) {
  std::string text(kind.keyword);
  text += " on line ";
  toolkit::AppendNumber(text, line, 0);
  text += " has ";
  if (HasId(kind) && numbers.empty()) return text + "no ID";
  const auto fields = HasId(kind) ? numbers.subspan(1) : numbers;
  if (kind.chain) {
    if (fields.empty()) return text + "no reference after its ID";
    text.resize(text.size() - 4);
    return text + "ends with a value, where a reference is due";
  }
  std::size_t fixed = 0;  // the fixed part's fields in the text (zero longs are not)
  std::size_t coordinates = 0;
  for (const formats::FieldSpec& field : kind.fixed) {
    if (field.role == formats::Field::Zero) continue;
    ++fixed;
    if (kind.code == 0 && field.scale != formats::Scale::Kept) ++coordinates;
  }
  if (fields.size() < coordinates) {
    AppendCount(text, fields.size(), static_cast<std::int64_t>(coordinates), "its # coordinates");
  } else if (fields.size() < fixed || (!kind.HasTail() && kind.body == nullptr)) {
    AppendCount(text, fields.size(), static_cast<std::int64_t>(fixed), "its # numbers");
  } else if (kind.body != nullptr) {
    AppendCount(text, fields.size(), BodyRecordFields(kind, fields.first(fixed)), "its # numbers");
  } else {
    const std::int64_t tail = kind.TailFields(fields[fixed - 1]);
    const bool refs =
        std::all_of(kind.tail.group.begin(), kind.tail.group.end(),
                    [](formats::FieldSpec f) { return f.role == formats::Field::Ref; });
    AppendCount(text, fields.size() - fixed, tail,
                refs ? "the # references its count gives" : "the # values its count gives");
  }
  return text;
}

void StopShortRecord(std::string message, toolkit::Location keyword,
                     const formats::RecordKind& kind, std::span<const std::int32_t> numbers) {
  std::string line = ShortRecordLine(kind, keyword.line, numbers);
  toolkit::StopRun(std::move(message), std::move(keyword), {std::move(line)});
}

void RestateShortRecord(const toolkit::FatalStop& stop, const toolkit::TextReader& text,
                        const formats::RecordKind& kind) {
  const bool number_stop = stop.message() == "Invalid number in " + text.label();
  if (!number_stop && !(kind.chain && stop.message() == kChainStop)) return;
  const std::string& word = stop.where().word;
  if (!word.empty() && !IsKeyword(word)) return;
  // The numbers before the missing one, back to the record's keyword: every
  // word in between was read as a number.
  const char* base = text.WordAt(0).data();
  std::size_t at = word.empty() ? static_cast<std::size_t>(text.Offset()) : text.WordStart();
  std::vector<std::int32_t> numbers;
  for (;;) {
    const std::string_view before = text.WordBefore(at);
    if (before.empty()) return;
    at = static_cast<std::size_t>(before.data() - base);
    std::int64_t v = 0;
    if (!toolkit::ParseWholeNumber(before, -2147483648LL, 4294967295LL, v)) {
      if (before != kind.keyword) return;
      break;
    }
    numbers.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
  }
  std::reverse(numbers.begin(), numbers.end());
  // In a chain a number is due only where a reference is: after the ID and
  // after each value.
  if (kind.chain && !numbers.empty() && numbers.size() % 2 == 0) return;
  toolkit::Location where = text.WhereAt(at);
  where.word = kind.keyword;
  StopShortRecord(stop.message(), std::move(where), kind, numbers);
}

}  // namespace writers
