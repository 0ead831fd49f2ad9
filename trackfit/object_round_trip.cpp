/*
 * Takes an object through definition text and back in memory. Process3doFile reads the bytes into
 * flavor and vertex text, with both factors applied during the read, and Build3doFile turns such
 * texts into object bytes again, lengthening the marked lists according to the shrink factor.
 * Build3doFile takes the texts over, so a caller that moves them in has to call
 * KeptWithoutRescaling on the flavor text before that.
 */
#include "trackfit/object_round_trip.hpp"

#include <array>

#include "reshape/n1_writer.hpp"
#include "toolkit/binary_writer.hpp"
#include "toolkit/def_framing.hpp"
#include "toolkit/number_format.hpp"
#include "toolkit/text_reader.hpp"
#include "toolkit/text_writer.hpp"
#include "unshape/conversion.hpp"
#include "unshape/n1_reader.hpp"

namespace trackfit {
namespace {

// Flavor kinds that hold no field the round trip scales and that are not
// references or lists either: their sizes (if any) stay as they were.
constexpr std::array<std::string_view, 8> kUnscaledKinds = {"F03", "F05", "F06", "F07",
                                                            "F09", "F10", "F13", "F14"};

}  // namespace

DefinitionTexts Process3doFile(toolkit::Screen& screen, std::span<const std::uint8_t> object,
                               const std::string& name, Factors factors) {
  toolkit::TextWriter flavor;
  toolkit::TextWriter vertex;
  // The text of an object takes about three times its bytes; memory taken
  // and not used is never touched.
  flavor.Buffer().reserve(2 * object.size() + 4096);
  vertex.Buffer().reserve(2 * object.size() + 4096);
  toolkit::InitFiles(flavor, vertex, 1);
  unshape::Conversion c{screen, toolkit::BinaryReader(object), flavor, vertex, name};
  c.filesize = c.input.Size();
  unshape::N1ReadOptions options;
  options.labels = {"Reading Header ... ", "Reading Flavors ... ", "Reading Vertices ... "};
  options.scaling = unshape::N1Scaling{factors.shrink, factors.elevation};
  options.refuse_empty_names = true;
  unshape::ReadN1Object(c, options);
  return {std::move(flavor.Buffer()), std::move(vertex.Buffer())};
}

std::vector<std::uint8_t> Build3doFile(toolkit::Screen& screen, DefinitionTexts texts,
                                       const std::string& name, reshape::IdTable& table,
                                       const MarkedLists& marked, float shrink,
                                       toolkit::BinaryWriter out) {
  // BuildRoom must see the texts before the two moves below, which leave their contents
  // unspecified.
  out.Reserve(BuildRoom(texts));
  toolkit::TextReader flavor("flavor.def of " + name, "FLAVOR.TXT", std::move(texts.flavor));
  toolkit::TextReader vertex("vertex.def of " + name, "VERTEX.TXT", std::move(texts.vertex));
  reshape::N1WriteOptions options;
  options.labels = {"Creating Header ... ", "Updating Vertices ... ", "Updating Flavors ... ",
                    "Updating Header ... "};
  options.column = 0;  // no status column: DONE and ERROR follow the label
  options.rows = {0, 0, 0, 0};
  options.lenient = true;
  options.flav11 = WriteFlav11(marked, ExpansionFactor(shrink));
  reshape::WriteN1Object(screen, out, flavor, vertex, table, options);
  return std::move(out.Bytes());
}

// Reports in the order of kUnscaledKinds, not of the text: an F10 line followed by two F03 lines
// gives "Kept without rescaling: F03 x 2, F10 x 1". Without such lines the result is empty.
std::string KeptWithoutRescaling(std::string_view flavor_text) {
  std::array<std::int64_t, kUnscaledKinds.size()> counts{};
  std::size_t line = 0;
  while (line < flavor_text.size()) {
    const auto end = flavor_text.find('\n', line);
    // Only a line's first three bytes are compared, so an indented keyword is not counted. substr
    // shortens itself at the end of the text, and a shorter piece matches no kind.
    const auto keyword = flavor_text.substr(line, 3);
    for (std::size_t i = 0; i < kUnscaledKinds.size(); ++i) {
      if (keyword == kUnscaledKinds[i]) ++counts[i];
    }
    // A last line without a newline has already been counted here.
    if (end == std::string_view::npos) break;
    line = end + 1;
  }
  std::string text;
  for (std::size_t i = 0; i < kUnscaledKinds.size(); ++i) {
    if (counts[i] == 0) continue;
    // The still empty text marks the first kind found, which gets the heading; later ones get a
    // comma.
    text += text.empty() ? "Kept without rescaling: " : ", ";
    text.append(kUnscaledKinds[i]);
    text += " x ";
    toolkit::AppendNumber(text, counts[i], 0);
  }
  return text;
}

}  // namespace trackfit
