#pragma once
// A track's files: <track>.3do (its N1 3DO object), <track>.trk and
// <track>.txt, with one base name in the current folder.
#include <cstdint>
#include <string>
#include <vector>

#include "rescale/marked_lists.hpp"

namespace trackfit {

struct TrackFiles {
  explicit TrackFiles(const std::string& track)
      : txt(track + ".txt"), object(track + ".3do"), trk(track + ".trk") {}
  std::string txt;
  std::string object;
  std::string trk;
};

// What CheckFiles reads: the 3DO object and the TRK file whole, the record
// base and the marked lists.
struct TrackContent {
  std::vector<std::uint8_t> object;
  std::vector<std::uint8_t> trk;
  std::int32_t record_base = 0;
  rescale::MarkedLists marked;
};

// CheckFiles: <track>.txt must open for reading, <track>.3do and
// <track>.trk for reading and writing (in that order; the first that does
// not stops the run with the file-open message). Nothing is changed.
TrackContent CheckFiles(const TrackFiles& files);

}  // namespace trackfit
