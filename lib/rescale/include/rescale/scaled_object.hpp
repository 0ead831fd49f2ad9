#pragma once
// trackfit's rescaling of a track's N1 object through the N1 object model:
// the N1 walk reads the object into the model, multiplying the sizes and
// heights its descriptions mark as it goes; the N1 writer builds the new
// object from the model, the two marked F11 lists lengthened.
//
// A stop names what the text of the definition files would name for the
// same object: the line and word of the flavor.def or vertex.def that
// unshape prints for it ("flavor.def of oval.3do, line 6: \"16\"").
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "binary/binary_writer.hpp"
#include "console/steps.hpp"
#include "ids/id_table.hpp"
#include "n1object/n1_object.hpp"
#include "rescale/marked_lists.hpp"
#include "rescale/object_round_trip.hpp"

namespace rescale {

// The reading half, in the three steps of readers::N1Step. A scaled value
// that does not fit 32 bits stops the run, naming its byte of `name`.
n1object::N1Object ReadScaledObject(toolkit::StepEvents& steps,
                                    std::span<const std::uint8_t> object, const std::string& name,
                                    Factors factors);

// What the writing half needs besides the model.
struct BuildInput {
  const std::string& name;  // the object's file, as the stops name it
  Factors factors;
  MarkedLists marked;
};

// The writing half, in the four steps of writers::N1BuildStep. Returns the
// new object, exactly as long as its content, written into `out` (which may
// come with its room made: see BuildRoom).
std::vector<std::uint8_t> BuildScaledObject(toolkit::StepEvents& steps,
                                            const n1object::N1Object& model,
                                            const BuildInput& input, ids::IdTable& table,
                                            toolkit::BinaryWriter out = {});

// The room BuildScaledObject takes for the object: its size before the
// marked lists are lengthened.
std::size_t BuildRoom(const n1object::N1Object& model);

// The line of KeptWithoutRescaling(flavor text) for the same object.
std::string KeptWithoutRescaling(const n1object::N1Object& model);

}  // namespace rescale
