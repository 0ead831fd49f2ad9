#pragma once
// The sample track "oval": a small track of every part trackfit rescales,
// made by the test builders. samples/oval.3do, oval.trk and oval.txt are
// exactly what this makes.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct TrackFixture {
  std::vector<std::uint8_t> object;  // oval.3do
  std::vector<std::uint8_t> trk;     // oval.trk
  std::string txt;                   // oval.txt
};

TrackFixture BuildOvalTrack();

}  // namespace testing_support
