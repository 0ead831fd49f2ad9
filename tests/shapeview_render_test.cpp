// A real rendering of a before/after picture: headless Chromium opens the
// SVG and takes a screenshot, and the pixels show both objects in their
// colours at their places. Skipped when Chromium is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <regex>

#include "shapeview/svg_writer.hpp"
#include "support/plate_object.hpp"
#include "support/png_image.hpp"
#include "support/run.hpp"

namespace {

using testing_support::Rgb;
using testing_support::RunIn;
using testing_support::TempDir;

std::string FindChromium() {
  return testing_support::FindOnPath({"chromium", "chromium-browser"});
}

Rgb ParseColour(std::string_view hex) {
  const auto channel = [&](std::size_t at) {
    return static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
  };
  return {channel(1), channel(3), channel(5)};
}

// True when the pixel is `colour` laid over white with at least half its
// strength (antialiased edges are such blends).
bool IsBlendOf(const Rgb& pixel, const Rgb& colour) {
  const double d[3] = {255.0 - colour.r, 255.0 - colour.g, 255.0 - colour.b};
  const double p[3] = {255.0 - pixel.r, 255.0 - pixel.g, 255.0 - pixel.b};
  const double t =
      (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  double residual = 0;
  for (int i = 0; i < 3; ++i)
    residual += (p[i] - t * d[i]) * (p[i] - t * d[i]);
  return t >= 0.5 && std::sqrt(residual) < 24;
}

int Number(const std::string& svg, const std::string& pattern) {
  std::smatch m;
  EXPECT_TRUE(std::regex_search(svg, m, std::regex(pattern))) << pattern;
  return m.empty() ? 0 : std::stoi(m[1].str());
}

TEST(ShapeviewRender, BeforeAndAfterAppearInTheirColours) {
  const std::string chromium = FindChromium();
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  TempDir dir;
  dir.Write("old.3do", testing_support::PlateObject());
  dir.Write("new.3do", testing_support::PlateObject(150, 120));
  const auto drawn = RunIn(dir.path(), "shapeview", {"old.3do", "new.3do"});
  ASSERT_EQ(drawn.status, 0) << drawn.output;
  const std::string svg = dir.Read("new.svg");
  const int width = Number(svg, "<svg [^>]*width=\"(\\d+)\"");
  const int height = Number(svg, "<svg [^>]*height=\"(\\d+)\"");
  const int left = Number(svg, "<g id=\"above\" transform=\"translate\\((\\d+)");
  const int top = Number(svg, "<g id=\"above\" transform=\"translate\\(\\d+\\.5 (\\d+)");
  const int side_left = Number(svg, "<g id=\"side\" transform=\"translate\\((\\d+)");

  std::vector<std::string> args = {
      "--headless",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--hide-scrollbars",
      "--force-device-scale-factor=1",
      "--user-data-dir=" + (dir / "profile").string(),
      "--screenshot=" + (dir / "shot.png").string(),
      "--window-size=" + std::to_string(width) + "," + std::to_string(height)};
  // Chromium refuses to start its sandbox as root.
  if (geteuid() == 0) args.push_back("--no-sandbox");
  args.push_back("file://" + (dir / "new.svg").string());
  const auto shot = RunIn(dir.path(), chromium, args);
  ASSERT_TRUE(dir.Has("shot.png")) << shot.output;
  const auto image = testing_support::DecodePng(dir.ReadBytes("shot.png"));
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);

  const Rgb faint = ParseColour(shapeview::kFaintColour);
  const Rgb strong = ParseColour(shapeview::kStrongColour);
  // Counts over the view from above (its box is 480 x 240 pixels), and over
  // the two places where only one object has an edge: the first object's
  // right side at x 320, the second's at x 480.
  const auto count_in = [&](int view_left, int x0, int x1, int y0, int y1, const auto& test) {
    int n = 0;
    for (int y = top + y0; y <= top + y1; ++y) {
      for (int x = view_left + x0; x <= view_left + x1; ++x)
        n += test(image.At(x, y)) ? 1 : 0;
    }
    return n;
  };
  const auto count = [&](int x0, int x1, int y0, int y1, const auto& test) {
    return count_in(left, x0, x1, y0, y1, test);
  };
  const auto not_white = [](const Rgb& p) { return p.r < 250 || p.g < 250 || p.b < 250; };
  const auto is_faint = [&](const Rgb& p) { return IsBlendOf(p, faint); };
  const auto is_strong = [&](const Rgb& p) { return IsBlendOf(p, strong); };
  EXPECT_GT(count(0, 480, 0, 240, not_white), 1500);
  EXPECT_GT(count(0, 480, 0, 240, is_faint), 300);
  EXPECT_GT(count(0, 480, 0, 240, is_strong), 1000);
  EXPECT_GT(count(319, 321, 90, 230, is_faint), 120);
  EXPECT_EQ(count(319, 321, 90, 230, is_strong), 0);
  EXPECT_GT(count(479, 481, 10, 230, is_strong), 200);
  EXPECT_EQ(count(479, 481, 10, 230, is_faint), 0);
  // Inside, away from every edge, the page is white.
  EXPECT_EQ(count(340, 460, 100, 200, not_white), 0);
  // Along the bottom edge, up to x 320, the two objects' edges coincide:
  // the first shows on both sides of the second (the rows above and below
  // it), the second on the line itself.
  EXPECT_GT(count(20, 300, 239, 239, is_faint), 250);
  EXPECT_GT(count(20, 300, 241, 241, is_faint), 250);
  EXPECT_GT(count(20, 300, 240, 240, is_strong), 250);

  // From the side the objects are flat (48 units high over 300): z is drawn
  // twice as large, so the second object's pole rises 153 pixels from the
  // ground line, not 77, and the first object's ground line shows beneath
  // the second's.
  EXPECT_GT(count_in(side_left, 239, 241, 5, 145, is_strong), 130);
  EXPECT_GT(count_in(side_left, 10, 310, 150, 157, is_faint), 250);
}

}  // namespace
