/*
 * Takes an N1 object to definition text in memory and back to bytes, and sums up the flavors that
 * were not scaled. PrintScaledTexts scales while it reads and hands over its two buffers;
 * BuildObjectFromTexts consumes them and lengthens the marked lists as it writes. The texts are
 * moved at both ends, so anything else needed from them, such as the summary of kept kinds, must
 * be taken before the build.
 */
#include "rescale/object_round_trip.hpp"

#include <vector>

#include "binary/binary_writer.hpp"
#include "definitions/def_framing.hpp"
#include "fields/number_format.hpp"
#include "formats/n1_records.hpp"
#include "readers/conversion.hpp"
#include "readers/n1_reader.hpp"
#include "text/text_reader.hpp"
#include "text/text_writer.hpp"
#include "writers/n1_writer.hpp"

namespace rescale {
DefinitionTexts PrintScaledTexts(toolkit::StepEvents& steps, std::span<const std::uint8_t> object,
                                 const std::string& name, Factors factors) {
  toolkit::TextWriter flavor;
  toolkit::TextWriter vertex;
  // The text of an object takes about three times its bytes; memory taken
  // and not used is never touched.
  flavor.Buffer().reserve(2 * object.size() + 4096);
  vertex.Buffer().reserve(2 * object.size() + 4096);
  // The heads must be in the buffers before the records, which the reader appends after them.
  toolkit::InitFiles(flavor, vertex, 1);
  readers::Conversion c{steps, toolkit::BinaryReader(object), flavor, vertex, name};
  c.file_size = c.input.Size();
  // The text is read again by the writing half, where an empty name would let the next word take
  // its place; so even that stops the run.
  c.names = readers::FileNames::MustReadBackWhole;
  readers::N1ReadOptions options;
  options.scaling = readers::N1Scaling{factors.shrink, factors.elevation};
  readers::ReadN1Object(c, options);
  return {std::move(flavor.Buffer()), std::move(vertex.Buffer())};
}

std::vector<std::uint8_t> BuildObjectFromTexts(toolkit::StepEvents& steps, DefinitionTexts texts,
                                               const std::string& name, ids::IdTable& table,
                                               const MarkedLists& marked, float shrink,
                                               toolkit::BinaryWriter out) {
  // The room is computed from the sizes of the texts, so this has to come before they are moved
  // into the readers below.
  out.Reserve(BuildRoom(texts));
  toolkit::TextReader flavor("flavor.def of " + name, "FLAVOR.TXT", std::move(texts.flavor));
  toolkit::TextReader vertex("vertex.def of " + name, "VERTEX.TXT", std::move(texts.vertex));
  writers::N1WriteOptions options;
  options.unknown_words = writers::UnknownWords::PassOver;
  options.lengthened = Lengthened(marked, shrink);
  writers::WriteN1Object(steps, out, flavor, vertex, table, options);
  return std::move(out.Bytes());
}

namespace {

// A keyword's three characters as one number, for a quick comparison.
std::uint32_t KeywordKey(std::string_view keyword) {
  // Zero stands for "no key". Three characters fill the low 24 bits: "F03" becomes 0x463033.
  if (keyword.size() != 3) return 0;
  return static_cast<std::uint32_t>(static_cast<unsigned char>(keyword[0])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(keyword[1])) << 8 |
         static_cast<unsigned char>(keyword[2]);
}

}  // namespace

std::string KeptWithoutRescaling(std::string_view flavor_text) {
  // The kinds kept as they are, each with its number of lines.
  const auto kinds = formats::n1::kVariant.kinds;
  std::vector<std::uint32_t> keys(kinds.size());
  // Kinds that are scaled keep the key 0, which the loop below never matches, so their counts stay
  // 0.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].rescale == formats::Rescale::Kept) keys[i] = KeywordKey(kinds[i].keyword);
  }
  std::vector<std::int64_t> counts(kinds.size());
  std::size_t line = 0;
  while (line < flavor_text.size()) {
    const auto end = flavor_text.find('\n', line);
    // Fewer than three characters left at the end of the text give the key 0 and count for
    // nothing.
    const std::uint32_t key = KeywordKey(flavor_text.substr(line, 3));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (key != 0 && key == keys[i]) ++counts[i];
    }
    // The break comes after the comparison, so a last line without a line feed is still counted.
    if (end == std::string_view::npos) break;
    line = end + 1;
  }
  return KeptWithoutRescaling(counts);
}

// The kinds appear in the order of the variant's table, not of the text. Counts are matched to
// kinds by index, and kinds beyond the end of a shorter span are left out.
std::string KeptWithoutRescaling(std::span<const std::int64_t> counts) {
  std::string text;
  const auto kinds = formats::n1::kVariant.kinds;
  for (std::size_t i = 0; i < kinds.size() && i < counts.size(); ++i) {
    if (kinds[i].rescale != formats::Rescale::Kept || counts[i] == 0) continue;
    // An empty text marks the first kind listed, so the opening words appear once and only when
    // there is something to report.
    text += text.empty() ? "Kept without rescaling: " : ", ";
    text.append(kinds[i].keyword);
    text += " x ";
    toolkit::AppendNumber(text, counts[i], 0);
  }
  return text;
}

}  // namespace rescale
