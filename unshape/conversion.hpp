#pragma once
// The state of one unshape conversion: the input 3DO file in memory, the two
// definition files being written, and the record base.
#include <cstdint>
#include <string>

#include "toolkit/binary_reader.hpp"
#include "toolkit/steps.hpp"
#include "toolkit/text_writer.hpp"
#include "toolkit/warnings.hpp"

namespace unshape {

struct Conversion {
  // The steps of the variant's reader (see the readers below).
  toolkit::StepEvents& steps;
  toolkit::BinaryReader input;
  toolkit::TextWriter& flavor;
  toolkit::TextWriter& vertex;
  std::string name;  // the input's name as typed on the command line
  std::int32_t filesize = 0;
  std::int32_t basepos = 0;
  // Needed-file names must read back from flavor.def as the same word (see
  // PrintFileName), or the run stops: trackfit reads its own text back.
  // Otherwise they are written as they are, each with a warning.
  bool names_read_back = true;
  // What the user should know about an object that was converted.
  toolkit::Warnings warnings{};
};

// The readers of the three variants; each writes the type line and
// converts the whole file. An N1 object is read in three steps (N1Step); an
// N2 or GP object in one, step 0.
void ProcessN1File(Conversion& c);
void ProcessN2File(Conversion& c);
void ProcessGPFile(Conversion& c);

}  // namespace unshape
