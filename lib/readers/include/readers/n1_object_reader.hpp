#pragma once
// The N1 object model from the bytes of an N1 object: the N1 walk with a
// sink that keeps what the walk gives, each record read by the same reader
// and checks as the text printer's, so that it stops where unshape stops.
#include <cstdint>
#include <span>
#include <string>

#include "console/steps.hpp"
#include "n1object/n1_object.hpp"
#include "readers/record_printer.hpp"

namespace readers {

struct N1ModelOptions {
  // Multiplies the fields the descriptions mark as sizes and heights as
  // they are read (trackfit); null: every field as it is.
  const FieldScaler* scaler = nullptr;
  // How the needed-file names are checked (see CheckFileName).
  FileNames names = FileNames::MustReadBackWhole;
};

// The three steps of N1Step, reported to `steps`.
n1object::N1Object ReadN1ObjectModel(toolkit::StepEvents& steps,
                                     std::span<const std::uint8_t> object,
                                     const N1ModelOptions& options);

}  // namespace readers
