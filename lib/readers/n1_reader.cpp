#include "readers/n1_reader.hpp"

#include <algorithm>
#include <optional>

#include "definitions/def_framing.hpp"
#include "fields/number_format.hpp"
#include "formats/n1_records.hpp"
#include "readers/n1_header_check.hpp"
#include "readers/n1_walk.hpp"
#include "readers/record_printer.hpp"
#include "scaling/scaling.hpp"

namespace readers {
namespace n1 = formats::n1;
namespace {

// The definition files' text of an N1 object: the NUM and FIL lines and
// one line per flavor in flavor.def, one line per vertex or empty record in
// vertex.def. trackfit's reading half scales the fields on the way.
struct TextSink {
  Conversion& c;
  const N1ReadOptions& options;
  // The factors taken apart once.
  std::optional<FieldScaler> scaler =
      options.scaling ? std::optional<FieldScaler>(
                            FieldScaler{toolkit::ExactFactor(options.scaling->shrink),
                                        toolkit::ExactFactor(options.scaling->elevation), c.name})
                      : std::nullopt;
  std::optional<toolkit::LineWriter> line{};

  const FieldScaler* Scaler() const { return scaler ? &*scaler : nullptr; }

  void Header(std::span<const std::int32_t, 3> counts) {
    constexpr auto& kForm = formats::grammar::kN1Counts;
    static_assert(kForm.first_width == kForm.field_width);
    auto& text = c.flavor.Buffer();
    text.append(kForm.keyword);
    text.append(formats::grammar::LeadText(kForm.lead));
    for (const auto count : counts)
      toolkit::AppendField(text, count, kForm.field_width);
    c.flavor.EndLine();
  }
  void FileName(std::string_view name, std::int64_t offset) { PrintFileName(c, name, offset); }

  void BeginStep(N1Step step) {
    if (step == N1Step::Flavors) line.emplace(c.flavor);
    if (step == N1Step::Vertices && !aside) line.emplace(c.vertex);
  }
  // A block of the step's file that could not be written stops the run in
  // that step, as when each block was written at once.
  void EndStep(N1Step step) {
    line.reset();
    if (step == N1Step::Flavors) c.flavor.CheckWritten();
    if (step == N1Step::Vertices) c.vertex.CheckWritten();
  }

  template <typename OnRef>
  void Flavor(const formats::RecordKind& kind, std::int64_t offset, OnRef on_ref) {
    PrintHead(*line, formats::grammar::kN1Record, kind.keyword,
              static_cast<std::int32_t>(offset - c.record_base));
    PrintFields(c.input, *line, kind, {.offset = offset, .scaler = Scaler()}, on_ref);
    line->EndLine();
  }

  // A vertex or empty record: its keyword, its ID and the fields behind its
  // zero long. References past the end of the file read zeros.
  void Record(const formats::RecordKind& kind, std::int32_t id) {
    PrintVertexRecord(*line, c.input, kind, id);
  }
  void PrintVertexRecord(toolkit::LineWriter& to, toolkit::BinaryReader& input,
                         const formats::RecordKind& kind, std::int32_t id) const {
    PrintHead(to, formats::grammar::kN1Record, kind.keyword, id);
    PrintFields(input, to, kind,
                {.offset = id, .scaler = Scaler(), .past_the_end = PastTheEnd::ReadsZeros});
    to.EndLine();
  }

  // vertex.def's records, made on a thread of their own while the flavors
  // are printed (N1Walk::Run): from their own reader, to vertex.def only.
  // Not for trackfit's scaled reading, whose stops must come in the order of
  // the fields, and not into a vertex.def that keeps what it was given
  // after a stop: a flavor.def that cannot be written would leave more of
  // it than a run in one thread does.
  bool aside = false;
  bool PrintsVerticesAside(std::int64_t area) {
    aside = !scaler && area >= options.vertices_aside_from && !c.vertex.KeepsLinesAfterStop();
    return aside;
  }
  template <typename Walk>
  void PrintVertices(const Walk& walk, toolkit::BinaryReader& input) const {
    toolkit::LineWriter to(c.vertex);
    walk.ForEachRecord([&](const formats::RecordKind& kind, std::int32_t id) {
      input.Seek(std::int64_t{walk.record_base()} + id);
      PrintVertexRecord(to, input, kind, id);
    });
  }
};

}  // namespace

std::int32_t N1RecordBase(std::int32_t file_size, std::int32_t first_long) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(file_size) -
                                   static_cast<std::uint32_t>(first_long));
}

VertexList ReadN1Object(Conversion& c, const N1ReadOptions& options) {
  CheckN1HeaderReadable(c.input, c.name);
  c.record_base = N1RecordBase(c.file_size, c.input.LongAt(n1::kAreaSizeAt));
  TextSink sink{c, options};
  return N1Walk<TextSink>(c.steps, c.input, c.record_base, sink).Run();
}

void WriteN1Definitions(Conversion& c) {
  toolkit::InitFiles(c.flavor, c.vertex, formats::grammar::kN1Type);
  CheckN1Header(c.input, c.warnings);
  ReadN1Object(c, N1ReadOptions{});
}

}  // namespace readers
