#pragma once
// The state of one unshape conversion: the input 3DO file in memory, the two
// definition files being written, and the record base.
#include <cstdint>
#include <string>

#include "binary/binary_reader.hpp"
#include "console/steps.hpp"
#include "console/warnings.hpp"
#include "text/text_writer.hpp"

namespace readers {

// What a conversion does with a needed-file name that would not read back
// from flavor.def as the same word (see PrintFileName).
enum class FileNames {
  MustReadBack,  // the run stops there (round trips that read the text back)
  // The same, and an empty name stops too: a text read back leniently,
  // passing over stray words, would take the next line's keyword as the
  // name and lose that record without a word (trackfit).
  MustReadBackWhole,
  AsTheyAre,  // written as they are, each with a warning (unshape)
};

struct Conversion {
  // The steps of the variant's reader (see the readers below).
  toolkit::StepEvents& steps;
  toolkit::BinaryReader input;
  toolkit::TextWriter& flavor;
  toolkit::TextWriter& vertex;
  std::string name;  // the input's name as typed on the command line
  std::int32_t file_size = 0;
  std::int32_t record_base = 0;  // where IDs and references count from
  FileNames names = FileNames::MustReadBack;
  // N2 and GP: the bytes of table sections from which their lines are made
  // on a thread of their own (tagged::Tables); a thread pays for itself
  // from some hundred kilobytes on.
  std::int64_t tables_aside_from = std::int64_t{1} << 18;
  // What the user should know about an object that was converted.
  toolkit::Warnings warnings{};
};

// The readers of the three variants; each writes both definition files of
// the whole object, banners and type line first. An N1 object is read in three steps (N1Step); an
// N2 or GP object in one, step 0.
void WriteN1Definitions(Conversion& c);
void WriteN2Definitions(Conversion& c);
void WriteGPDefinitions(Conversion& c);

}  // namespace readers
