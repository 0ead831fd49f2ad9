#pragma once
// trackfit's rescaling of a track's N1 object straight from binary to a
// model and back, without the text of the definition files in between.
//
// The reading half is the N1 walk with a sink that keeps what the walk
// gives: the header's counts and names, each flavor's kind and ID with its
// fields already scaled, and the vertex and empty records in walk order.
// The writing half lays the new object out exactly as reshape's N1 writer
// lays out the text that unshape would print for the same walk: the header,
// one zero long, the vertex records, the flavors in scan order, every record
// registered in the ID table before its first byte, every reference written
// as the new offset of what it names, the two marked F11 lists lengthened,
// and the two header placeholders patched.
//
// The object and the screen are the round trip's (rescale/object_round_trip.hpp)
// byte for byte, its stops included: whatever would stop the writing half
// of the round trip (a reference to nothing before it, an ID without a slot,
// a lengthened count too large, an F13 chain that the text would not read
// back) makes the builder run the round trip on the same object and stop
// with its stop, so that message and place (a line of the flavor.def or
// vertex.def that unshape would write) stay the same.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "binary/binary_writer.hpp"
#include "console/steps.hpp"
#include "formats/record_kind.hpp"
#include "ids/id_table.hpp"
#include "rescale/marked_lists.hpp"
#include "rescale/object_round_trip.hpp"

namespace trackfit {

// One record of the model: its fields are those of `values` from `first`
// up to the next record's first (the last record's: up to the end), in file
// order, zero longs left out, each as the definition text holds it.
struct ModelRecord {
  const formats::RecordKind* kind;
  std::int32_t id;
  std::uint32_t first;
};

struct RecordList {
  std::vector<ModelRecord> records;
  std::vector<std::int32_t> values;

  // The fields of record i.
  std::span<const std::int32_t> Fields(std::size_t i) const {
    const std::size_t end = i + 1 < records.size() ? records[i + 1].first : values.size();
    return std::span(values).subspan(records[i].first, end - records[i].first);
  }
};

struct ScaledObject {
  std::array<std::int32_t, 3> counts{};
  std::vector<std::uint8_t> names;  // 8 bytes each, zero-filled, as they are written
  RecordList flavors;               // in scan order
  RecordList vertices;  // V01, then F00, then V02 records, each in the order first named
};

// The reading half, in the three steps of unshape::N1Step, with the stops of
// Process3doFile.
ScaledObject ReadScaledObject(toolkit::StepEvents& steps, std::span<const std::uint8_t> object,
                              const std::string& name, Factors factors);

// What the round trip's writing half needs besides the model: the original
// object (for the round trip that gives a stop), its name, the factors and
// the marked lists.
struct BuildInput {
  std::span<const std::uint8_t> object;
  const std::string& name;
  Factors factors;
  MarkedLists marked;
};

// The writing half, in the four steps of reshape::N1BuildStep. Returns the
// new object, exactly as long as its content, written into `out` (which may
// come with its room made: see BuildRoom).
std::vector<std::uint8_t> BuildScaledObject(toolkit::StepEvents& steps, const ScaledObject& model,
                                            const BuildInput& input, reshape::IdTable& table,
                                            toolkit::BinaryWriter out = {});

// The room BuildScaledObject takes for the object: its size before the
// marked lists are lengthened.
std::size_t BuildRoom(const ScaledObject& model);

// The line of KeptWithoutRescaling(flavor text) for the same object.
std::string KeptWithoutRescaling(const ScaledObject& model);

// How many times this process has run the round trip in place of the direct
// build to give its stop: 0 while every object built had nothing to stop on.
std::int64_t RoundTripsForStops();

}  // namespace trackfit
