#pragma once
// The round trip that rescales a track's N1 3DO object: the reading half
// turns the object into the text of the two definition files, multiplying
// the coordinates on the way; the writing half builds the object anew from
// that text, with every reference rewritten to the new offsets and the two
// marked F11 lists lengthened.
//
// Both halves work in memory: flavor.def and vertex.def in the current
// folder are neither written nor removed, so a user's own definition files
// there survive a run.
//
// The program rebuilds the object through the N1 object model
// (rescale/scaled_object.hpp); this is the same rescaling through the text,
// which the tests hold the model's against: the same bytes, or the same
// stop with the same message and place.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "binary/binary_writer.hpp"
#include "console/steps.hpp"
#include "ids/id_table.hpp"
#include "rescale/marked_lists.hpp"

namespace rescale {

struct DefinitionTexts {
  std::string flavor;
  std::string vertex;
};

struct Factors {
  float shrink;     // x, y and the sizes of flavors
  float elevation;  // z
};

// The reading half, in the three steps of readers::N1Step. Every flavor
// kind is kept; the ones without sizes are copied unscaled. A scaled value
// that does not fit 32 bits stops the run.
DefinitionTexts PrintScaledTexts(toolkit::StepEvents& steps, std::span<const std::uint8_t> object,
                                 const std::string& name, Factors factors);

// The writing half, in the four steps of writers::N1BuildStep (words that
// are no keyword passed over: see writers::N1WriteOptions). A reference that names no record
// written before it (other than 0 and -1) stops the run. Returns the new
// object, exactly as long as its content. `name` is the object's file: a
// stop says where it was caused as "flavor.def of <name>, line N", the
// line of the flavor.def that unshape writes for the object.
// The texts are taken over (pass them with std::move when they are not
// needed after). The object is written into `out`, which may come with its
// room already made (see BuildRoom).
std::vector<std::uint8_t> BuildObjectFromTexts(toolkit::StepEvents& steps, DefinitionTexts texts,
                                               const std::string& name, ids::IdTable& table,
                                               const MarkedLists& marked, float shrink,
                                               toolkit::BinaryWriter out = {});

// The room BuildObjectFromTexts takes for the object of these texts: about a third
// of their size is needed, half of it is taken.
inline std::size_t BuildRoom(const DefinitionTexts& texts) {
  return (texts.flavor.size() + texts.vertex.size()) / 2;
}

// The flavor kinds the round trip keeps as they are because they carry no
// size it knows how to scale, with their numbers in the text:
// "Kept without rescaling: F03 x 2, F13 x 1", or empty when there are none.
std::string KeptWithoutRescaling(std::string_view flavor_text);
// The same line from the number of flavors of each N1 kind, in the order of
// formats::n1::kVariant.kinds (the counts of kinds that are scaled are not
// looked at).
std::string KeptWithoutRescaling(std::span<const std::int64_t> counts);

}  // namespace rescale
