// shapeview shows what trackfit did to the sample track: the extents grow by
// the shrink factor in x and y and by the elevation factor in z.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run.hpp"

namespace {

using testing_support::RunIn;
using testing_support::TempDir;

TEST(ShapeviewTrack, RatiosAfterTrackfitOfTheSampleTrack) {
  TempDir dir;
  for (const char* ext : {".3do", ".trk", ".txt"}) {
    std::filesystem::copy_file(std::string(SHAPEKIT_SOURCE_DIR) + "/samples/oval" + ext,
                               dir / (std::string("oval") + ext));
  }
  std::filesystem::copy_file(dir / "oval.3do", dir / "before.3do");
  const auto fit = RunIn(dir.path(), "trackfit", {"oval", "1.5", "1.2"});
  ASSERT_EQ(fit.status, 0) << fit.output;
  const auto view = RunIn(dir.path(), "shapeview", {"before.3do", "oval.3do"});
  ASSERT_EQ(view.status, 0) << view.output;
  EXPECT_NE(view.output.find("extent ratio oval.3do / before.3do: x 1.500, y 1.500, z 1.200"),
            std::string::npos)
      << view.output;
  EXPECT_TRUE(dir.Has("oval.svg"));
}

}  // namespace
