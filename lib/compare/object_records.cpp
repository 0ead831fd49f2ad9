#include "compare/object_records.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "binary/binary_reader.hpp"
#include "compare/definition_lines.hpp"
#include "compare/fingerprint.hpp"
#include "console/screen.hpp"
#include "console/warnings.hpp"
#include "formats/gp_records.hpp"
#include "formats/n1_records.hpp"
#include "formats/n2_records.hpp"
#include "formats/record_walker.hpp"
#include "readers/convert.hpp"
#include "readers/n1_header_check.hpp"
#include "readers/variant.hpp"
#include "stop/fatal.hpp"
#include "text/text_writer.hpp"

namespace compare {
namespace {

constexpr std::array<SectionInfo, 3> kN1Sections = {{
    {"header (flavor.def)", false},
    {"vertex.def", true},
    {"flavor.def", false},
}};
constexpr std::array<SectionInfo, 3> kN2Sections = {{
    {"PREP (vertex.def)", true},
    {"STRN (flavor.def)", false},
    {"PRIM (flavor.def)", false},
}};
constexpr std::array<SectionInfo, 6> kGPSections = {{
    {"NORM (vertex.def)", true},
    {"XYZS (vertex.def)", true},
    {"PLAN (vertex.def)", true},
    {"STRN (flavor.def)", false},
    {"PRIM (flavor.def)", false},
    {"HAND (flavor.def)", false},
}};

// How the lines of one keyword are read.
struct LineKind {
  std::string_view keyword;
  std::uint8_t section;
  bool in_vertex_file;
  // The line's word after the keyword is the record's ID (or, in the GP
  // tables, its index).
  bool has_id;
  // The fields and their roles; null: the line is compared as a whole text
  // (the header lines), or, with `values`, every number is a plain value (GP,
  // whose references are not known as such).
  const formats::RecordKind* fields;
  bool values = false;
};

std::vector<LineKind> MakeKinds(Variant variant) {
  namespace grammar = formats::grammar;
  std::vector<LineKind> kinds;
  switch (variant) {
    case Variant::N1:
      kinds.push_back({grammar::kCountsKeyword, 0, false, false, nullptr});
      kinds.push_back({grammar::kFileKeyword, 0, false, false, nullptr});
      kinds.push_back({formats::n1::kV01.keyword, 1, true, true, &formats::n1::kV01});
      kinds.push_back({formats::n1::kV02.keyword, 1, true, true, &formats::n1::kV02});
      kinds.push_back({formats::n1::kF00.keyword, 1, true, true, &formats::n1::kF00});
      for (const auto& kind : formats::n1::kVariant.kinds)
        kinds.push_back({kind.keyword, 2, false, true, &kind});
      break;
    case Variant::N2:
      kinds.push_back({formats::n2::kVtx.keyword, 0, true, false, &formats::n2::kVtx});
      kinds.push_back({grammar::kFileKeyword, 1, false, false, nullptr});
      for (const auto& kind : formats::n2::kVariant.kinds)
        kinds.push_back({kind.keyword, 2, false, true, &kind});
      break;
    case Variant::GP:
      kinds.push_back({formats::gp::kNrm.keyword, 0, true, true, nullptr, true});
      kinds.push_back({formats::gp::kXyz.keyword, 1, true, true, nullptr, true});
      kinds.push_back({formats::gp::kPln.keyword, 2, true, true, nullptr, true});
      kinds.push_back({grammar::kFileKeyword, 3, false, false, nullptr});
      for (const auto& kind : formats::gp::kVariant.kinds)
        kinds.push_back({kind.keyword, 4, false, true, nullptr, true});
      kinds.push_back({grammar::kHandlersKeyword, 5, false, false, nullptr});
      break;
  }
  return kinds;
}

const std::vector<LineKind>& Kinds(Variant variant) {
  static const std::array<std::vector<LineKind>, 3> kinds = {
      MakeKinds(Variant::N1), MakeKinds(Variant::N2), MakeKinds(Variant::GP)};
  return kinds[static_cast<std::size_t>(variant)];
}

// The numbers of a record line after its keyword. "VTX" may touch its first
// number; every other field stands after a blank.
void ReadNumbers(std::string_view text, std::vector<std::int64_t>& numbers) {
  numbers.clear();
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    std::int64_t v = 0;
    const auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc() || next == p) toolkit::StopRun("Unexpected definition line");
    numbers.push_back(v);
    p = next;
  }
}

// The visitor of formats::WalkRecord that takes the fields of a record from
// the numbers of its line, in the order the walk asks for them, and notes
// which are references.
struct TextFields {
  std::span<const std::int64_t> numbers;
  std::vector<bool>& is_ref;
  std::size_t next = 0;

  void Need(std::int64_t, std::int64_t) {}
  void Room(std::size_t) {}
  std::int32_t Field(const formats::FieldAt& at) {
    // Zero longs have no place in the text.
    if (at.field.role == formats::Field::Zero || next >= numbers.size()) return 0;
    is_ref[next] = at.field.role == formats::Field::Ref;
    return static_cast<std::int32_t>(numbers[next++]);
  }
  // A line that unshape wrote has a layout; the fields left are values.
  void Invalid(const formats::RecordKind&, std::span<const std::int32_t>) {}
  bool ChainGoesOn(const formats::FieldAt&) { return next < numbers.size(); }
};

constexpr std::uint64_t kRefMark = 0x5245465245465245ull;
constexpr std::uint64_t kLiteral = std::uint64_t{1} << 40;

bool NamesNothing(std::int32_t ref) {
  return ref == 0 || ref == -1;
}

// The records of one definition file, read line by line.
class FileRecords {
 public:
  // Every record takes at least four bytes of the object: room reserved for
  // that many is only address space until it is used, and the lists are
  // never copied on the way.
  FileRecords(Variant variant, bool vertex_file, std::size_t object_bytes)
      : kinds_(Kinds(variant)) {
    records.reserve(object_bytes / 4 + 64);
    refs.reserve(object_bytes / 4 + 16);
    const auto sections = Sections(variant);
    while (first_section_ + 1u < sections.size() &&
           sections[first_section_].in_vertex_file != vertex_file)
      ++first_section_;
  }

  void Line(std::string_view line) {
    const std::string_view keyword = line.substr(0, 3);
    std::size_t k = 0;
    while (k < kinds_.size() && kinds_[k].keyword != keyword)
      ++k;
    Record r;
    r.kind = static_cast<std::uint16_t>(k);
    r.refs_begin = static_cast<std::uint32_t>(refs.size());
    std::uint64_t h = Mix(0x3D0, k);
    if (k == kinds_.size()) {
      // The rest of a needed-file name that holds a line end (written as it
      // is): a line of its own, in the section of the line before.
      r.section = records.empty() ? first_section_ : records.back().section;
      r.content = Finish(MixText(h, line));
      records.push_back(r);
      return;
    }
    const LineKind& kind = kinds_[k];
    r.section = kind.section;
    if (kind.fields == nullptr && !kind.values) {
      r.content = Finish(MixText(h, line));
      records.push_back(r);
      return;
    }
    ReadNumbers(line.substr(3), numbers_);
    std::span<const std::int64_t> fields(numbers_);
    if (kind.has_id && !fields.empty()) {
      r.has_id = true;
      r.id = static_cast<std::int32_t>(fields.front());
      fields = fields.subspan(1);
    }
    is_ref_.assign(fields.size(), false);
    if (kind.fields != nullptr) {
      TextFields walk{fields, is_ref_};
      formats::WalkRecord(*kind.fields, walk);
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const auto v = static_cast<std::int32_t>(fields[i]);
      if (!is_ref_[i]) {
        h = Mix(h, static_cast<std::uint32_t>(v));
        continue;
      }
      refs.push_back(static_cast<std::uint32_t>(v));
      h = Mix(h, NamesNothing(v) ? kLiteral | static_cast<std::uint32_t>(v) : kRefMark);
    }
    r.content = Finish(Mix(h, fields.size()));
    records.push_back(r);
  }

  std::vector<Record> records;
  std::vector<std::uint32_t> refs;  // the IDs as the text gives them

 private:
  const std::vector<LineKind>& kinds_;
  std::uint8_t first_section_ = 0;
  std::vector<std::int64_t> numbers_;
  std::vector<bool> is_ref_;
};

// Runs unshape's conversion with each definition file's text handed to
// `flavor` and `vertex` as it is made.
void ConvertTo(std::span<const std::uint8_t> bytes, const std::string& name,
               DefinitionLines& flavor, DefinitionLines& vertex) {
  toolkit::Screen screen(toolkit::Screen::Mode::Log);
  toolkit::TextWriter flavor_text([&](std::string_view block) { flavor.Take(block); });
  toolkit::TextWriter vertex_text([&](std::string_view block) { vertex.Take(block); });
  readers::Convert(screen, bytes, name, flavor_text, vertex_text, readers::FileNames::AsTheyAre);
  flavor_text.Close();
  vertex_text.Close();
  flavor.Finish();
  vertex.Finish();
}

// The IDs of the records that references can name, sorted, with their
// records.
std::vector<std::pair<std::int32_t, std::uint32_t>> Targets(const ObjectRecords& object) {
  std::vector<std::pair<std::int32_t, std::uint32_t>> targets;
  for (std::uint32_t i = 0; i < object.records.size(); ++i) {
    if (object.records[i].has_id) targets.emplace_back(object.records[i].id, i);
  }
  // The first record of an ID given twice is the one named.
  std::stable_sort(targets.begin(), targets.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return targets;
}

constexpr std::uint32_t kNamesZero = 0xFFFFFFFFu;
constexpr std::uint32_t kNamesMinusOne = 0xFFFFFFFEu;

// The references hold the IDs as the text gives them; each becomes what it
// names.
void ResolveReferences(ObjectRecords& object) {
  const auto targets = Targets(object);
  for (std::uint32_t& ref : object.refs) {
    const auto id = static_cast<std::int32_t>(ref);
    if (NamesNothing(id)) {
      ref = id == 0 ? kNamesZero : kNamesMinusOne;
      continue;
    }
    const auto at = std::lower_bound(targets.begin(), targets.end(), id,
                                     [](const auto& t, std::int32_t v) { return t.first < v; });
    if (at != targets.end() && at->first == id) {
      ref = at->second;
    } else {
      ref = kNotARecord + static_cast<std::uint32_t>(object.unknown_ids.size());
      object.unknown_ids.push_back(id);
    }
  }
}

}  // namespace

std::string_view VariantName(Variant variant) {
  switch (variant) {
    case Variant::N1:
      return "N1";
    case Variant::N2:
      return "N2";
    case Variant::GP:
      return "GP";
  }
  return "";
}

std::span<const SectionInfo> Sections(Variant variant) {
  switch (variant) {
    case Variant::N1:
      return kN1Sections;
    case Variant::N2:
      return kN2Sections;
    case Variant::GP:
      return kGPSections;
  }
  return {};
}

Variant DetectVariant(std::span<const std::uint8_t> bytes) {
  switch (readers::DetectVariant(toolkit::BinaryReader(bytes).LongAt(0))) {
    case readers::Variant::GP:
      return Variant::GP;
    case readers::Variant::N2:
      return Variant::N2;
    case readers::Variant::N1:
      break;
  }
  return Variant::N1;
}

std::uint64_t ObjectRecords::Linked(std::uint32_t index) const {
  const Record& r = records[index];
  std::uint64_t h = r.content;
  for (std::uint32_t k = r.refs_begin; k < RefsEnd(index); ++k) {
    const std::uint32_t t = refs[k];
    h = Mix(h,
            NamesRecord(t) ? records[t].content : kLiteral | static_cast<std::uint32_t>(RefId(t)));
  }
  return Finish(h);
}

std::int32_t ObjectRecords::RefId(std::uint32_t ref) const {
  if (ref == kNamesZero) return 0;
  if (ref == kNamesMinusOne) return -1;
  return unknown_ids[ref - kNotARecord];
}

std::uint32_t ObjectRecords::LineOf(std::uint32_t index) const {
  const auto sections = Sections(variant);
  return sections[records[index].section].in_vertex_file ? index - vertex_file_begin : index;
}

ObjectRecords NoRecords(Variant variant) {
  ObjectRecords object;
  object.variant = variant;
  object.section_begin.assign(Sections(variant).size(), 0);
  object.section_end.assign(Sections(variant).size(), 0);
  for (const auto& kind : Kinds(variant))
    object.keywords.emplace_back(kind.keyword);
  object.keywords.emplace_back("line");  // a line that is no record of its own
  return object;
}

ObjectRecords ReadRecords(std::span<const std::uint8_t> bytes, const std::string& name) {
  ObjectRecords object = NoRecords(DetectVariant(bytes));
  if (object.variant == Variant::N1) {
    // Any file is read as N1; one whose header does not fit it is no object
    // (unshape only warns). A last flavor put elsewhere is read all the same.
    const toolkit::BinaryReader input(bytes);
    readers::CheckN1HeaderReadable(input, name);
    toolkit::Warnings warnings;
    readers::CheckN1Header(input, warnings);
    if (!warnings.empty() && !warnings.Shown().front().starts_with("the header puts"))
      readers::StopNotAnObject(name, warnings.Shown().front());
  }
  FileRecords flavor_records(object.variant, false, bytes.size());
  FileRecords vertex_records(object.variant, true, bytes.size());
  DefinitionLines flavor([&](std::string_view line) { flavor_records.Line(line); });
  DefinitionLines vertex([&](std::string_view line) { vertex_records.Line(line); });
  ConvertTo(bytes, name, flavor, vertex);

  // flavor.def's records, then vertex.def's: each file holds its sections
  // one after the other. Only flavor.def's records have references.
  if (!vertex_records.refs.empty()) toolkit::StopRun("Unexpected references in vertex.def");
  object.refs = std::move(flavor_records.refs);
  object.records = std::move(flavor_records.records);
  object.vertex_file_begin = static_cast<std::uint32_t>(object.records.size());
  for (Record r : vertex_records.records) {
    r.refs_begin = static_cast<std::uint32_t>(object.refs.size());
    object.records.push_back(r);
  }
  vertex_records.records = {};
  for (std::uint32_t i = 0; i < object.records.size(); ++i) {
    const std::uint8_t section = object.records[i].section;
    if (object.section_end[section] == 0) {
      object.section_begin[section] = i;
    } else if (object.section_end[section] != i) {
      toolkit::StopRun("Unexpected order of definition lines");
    }
    object.section_end[section] = i + 1;
  }
  ResolveReferences(object);
  return object;
}

std::vector<std::string> RecordLines(std::span<const std::uint8_t> bytes, const std::string& name,
                                     const ObjectRecords& object,
                                     std::span<const std::uint32_t> wanted) {
  // The wanted lines of each file, ascending, and where each goes.
  struct Wanted {
    std::vector<std::pair<std::uint32_t, std::size_t>> lines;
    std::size_t next = 0;
    std::uint32_t line = 0;
  };
  std::array<Wanted, 2> files;
  const auto sections = Sections(object.variant);
  for (std::size_t k = 0; k < wanted.size(); ++k) {
    const bool in_vertex = sections[object.records[wanted[k]].section].in_vertex_file;
    files[in_vertex ? 1 : 0].lines.emplace_back(object.LineOf(wanted[k]), k);
  }
  std::vector<std::string> lines(wanted.size());
  auto taker = [&](Wanted& file) {
    return [&](std::string_view line) {
      if (file.next < file.lines.size() && file.lines[file.next].first == file.line) {
        lines[file.lines[file.next].second] = std::string(line);
        ++file.next;
      }
      ++file.line;
    };
  };
  DefinitionLines flavor(taker(files[0]));
  DefinitionLines vertex(taker(files[1]));
  ConvertTo(bytes, name, flavor, vertex);
  return lines;
}

}  // namespace compare
