// The SVG picture of small objects, checked element by element in the
// coordinates of each view.
#include <gtest/gtest.h>

#include <deque>
#include <regex>

#include "model/object_loader.hpp"
#include "shapeview/object_geometry.hpp"
#include "shapeview/svg_writer.hpp"
#include "shapeview/view_frame.hpp"
#include "support/plate_object.hpp"

namespace {

using testing_support::PlateObject;

struct Drawn {
  std::deque<model::ObjectModel> models;
  std::deque<shapeview::ObjectGeometry> geometries;
  std::vector<shapeview::DrawnObject> objects;
  void Add(const std::vector<std::uint8_t>& bytes, std::string_view name) {
    models.push_back(model::LoadObject(bytes, "t.3do"));
    geometries.push_back(shapeview::MeasureObject(models.back()));
    objects.push_back({name, models.back(), geometries.back()});
  }
  std::string Svg() const { return shapeview::WriteSvg(objects); }
};

// The markup of one view's group.
std::string View(const std::string& svg, const std::string& id) {
  const auto begin = svg.find("<g id=\"" + id + "\"");
  EXPECT_NE(begin, std::string::npos) << id;
  const auto end = svg.find("<g id=\"", begin + 1);
  return svg.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Every match of the pattern's first group, in order.
std::vector<std::string> All(const std::string& text, const std::string& pattern) {
  std::vector<std::string> out;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    std::string groups = (*it)[1].str();
    for (std::size_t g = 2; g < it->size(); ++g)
      groups.append(" ").append((*it)[g].str());
    out.push_back(groups);
  }
  return out;
}

using Strings = std::vector<std::string>;

// Path data of "M" (a first point) and "l" (steps to the next points) as the
// lines it draws, in view coordinates: "0 240, 480 240 | 10 10, 20 10".
std::string Lines(const std::string& d) {
  std::string out;
  char command = 0;
  double x = 0, y = 0;
  std::vector<double> pending;
  const auto point = [&](double px, double py) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g %g", px, py);
    out += buffer;
  };
  for (std::size_t i = 0; i < d.size();) {
    const char c = d[i];
    if (c == 'M' || c == 'l') {
      command = c;
      ++i;
      continue;
    }
    if (c == ' ') {
      ++i;
      continue;
    }
    std::size_t used = 0;
    pending.push_back(std::stod(d.substr(i), &used));
    i += used;
    if (pending.size() < 2) continue;
    if (command == 'M') {
      x = pending[0];
      y = pending[1];
      if (!out.empty()) out += " | ";
      point(x, y);
    } else {
      x += pending[0];
      y += pending[1];
      out += ", ";
      point(x, y);
    }
    pending.clear();
  }
  return out;
}

std::vector<std::string> EdgeLines(const std::string& view) {
  std::vector<std::string> out;
  for (const auto& match : All(view, "class=\"edges\" data-object=\"(\\d)\"[^>]* d=\"([^\"]*)\"")) {
    const auto blank = match.find(' ');
    out.push_back(match.substr(0, blank) + ": " + Lines(match.substr(blank + 1)));
  }
  return out;
}

TEST(ShapeviewSvg, OneObjectInBothViews) {
  Drawn drawn;
  drawn.Add(PlateObject(), "plate.3do");
  const auto svg = drawn.Svg();
  ASSERT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");

  // From above the largest extent (x, 200) is 480 pixels: 2.4 a unit, y up.
  // The pole is seen end-on: its two ends are one dot, like the lone vertex.
  const auto above = View(svg, "above");
  EXPECT_EQ(EdgeLines(above), Strings{"1: 0 240, 480 240, 480 0, 0 0, 0 240"});
  EXPECT_EQ(All(above, "<circle cx=\"([^\"]*)\" cy=\"([^\"]*)\""), (Strings{"240 120", "120 180"}));
  EXPECT_EQ(All(above,
                "class=\"box\" data-object=\"1\" x=\"(\\S+)\" y=\"(\\S+)\" width=\"(\\S+)\" "
                "height=\"([^\"]+)\""),
            Strings{"0 0 480 240"});
  EXPECT_EQ(All(above, "<text[^>]*>(\\d+ units)</text>"), Strings{"50 units"});
  EXPECT_EQ(All(above, "<g class=\"scale\"[^>]*>\n<path d=\"M0 (\\d+)h(\\d+)"), Strings{"262 120"});
  EXPECT_EQ(All(above, "class=\"caption\"[^>]*>([^<]*)<"),
            Strings{"plate.3do: x 0 .. 200, y 0 .. 100"});

  EXPECT_EQ(above.find("class=\"stretch\""), std::string::npos);

  // From the side the rectangle is one line, drawn once; the pole stands up.
  // At 2.4 pixels a unit the view would be 96 pixels high, too flat to read
  // heights: z is drawn twice as large (4.8 a unit), and the view says so in
  // a second bar, for z at the right of the box, and a note under the
  // captions.
  const auto side = View(svg, "side");
  EXPECT_EQ(EdgeLines(side), Strings{"1: 0 192, 480 192 | 240 192, 240 0"});
  EXPECT_EQ(All(side, "<circle cx=\"([^\"]*)\" cy=\"([^\"]*)\""), Strings{"120 96"});
  EXPECT_EQ(All(side, "<text[^>]*>([^<]* units[^<]*)</text>"),
            (Strings{"50 units (x)", "20 units (z)"}));
  EXPECT_EQ(All(side, "<g class=\"scale\"[^>]*>\n<path d=\"M0 (\\d+)h(\\d+)"), Strings{"214 120"});
  // 20 units of z are 96 pixels, upward from the box's bottom, 16 pixels to
  // its right.
  EXPECT_EQ(All(side, "<path d=\"M(\\d+) (\\d+)v-(\\d+)M"), Strings{"496 192 96"});
  EXPECT_EQ(All(side, "class=\"caption\"[^>]*>([^<]*)<"),
            Strings{"plate.3do: x 0 .. 200, z 0 .. 40"});
  EXPECT_EQ(All(side, "class=\"stretch\"[^>]*>([^<]*)<"),
            Strings{"z drawn at 2 times the scale of x, to show the heights"});
}

// The side view gets its own vertical scale below about 120 pixels of
// height: the smallest factor of 2, 5, 10, 20, ... that reaches 120. The
// view from above keeps one scale whatever its proportions.
TEST(ShapeviewSvg, FlatSideViewsAreStretched) {
  const struct {
    std::int32_t z;  // the box's height; its x extent is 1000: 0.48 pixels a unit
    double stretch;
  } cases[] = {
      {0, 1},     // nothing to show
      {250, 1},   // 120 pixels
      {1000, 1},  // as high as wide
      {5000, 1},  // higher than wide
      {249, 2},   // 119.5 pixels: 239
      {100, 5},   // 48 pixels: 240 (2.5 would be no round factor)
      {125, 2},   // 60 pixels: 120
      {24, 20},   // 11.5 pixels: 230.4
      {1, 500},   // half a pixel: 240
  };
  for (const auto& c : cases) {
    shapeview::Box box;
    box.lo[0] = -500;
    box.hi[0] = 500;
    box.lo[1] = box.hi[1] = 7;
    box.lo[2] = 0;
    box.hi[2] = c.z;
    const shapeview::ViewFrame side(shapeview::kSide, box);
    EXPECT_EQ(side.stretch(), c.stretch) << c.z;
    EXPECT_EQ(side.up_scale(), side.scale() * c.stretch) << c.z;
    if (c.stretch > 1) {
      EXPECT_GE(side.height(), 1200) << c.z;
      EXPECT_LE(side.height(), 3000) << c.z;
    }
    EXPECT_EQ(side.Down({0, 0, 0}), side.height()) << c.z;
    // From above the same box is flat in y (no extent at all) or, turned,
    // flat in x: one scale for both axes.
    std::swap(box.lo[1], box.lo[2]);
    std::swap(box.hi[1], box.hi[2]);
    EXPECT_FALSE(shapeview::ViewFrame(shapeview::kAbove, box).stretched()) << c.z;
  }
}

TEST(ShapeviewSvg, TwoObjectsOnTheSameAxes) {
  Drawn drawn;
  drawn.Add(PlateObject(), "old & <new>.3do");
  drawn.Add(PlateObject(150, 120), "new\xff.3do");  // a byte that is not UTF-8
  const auto svg = drawn.Svg();
  const auto above = View(svg, "above");
  // The union box is the second object's: 300 x 150, so 1.6 pixels a unit.
  EXPECT_EQ(EdgeLines(above), (Strings{"1: 0 240, 320 240, 320 80, 0 80, 0 240",
                                       "2: 0 240, 480 240, 480 0, 0 0, 0 240"}));
  EXPECT_EQ(All(above, "class=\"edges\" data-object=\"(\\d)\" fill=\"none\" stroke=\"([^\"]*)\""),
            (Strings{"1 #f0a050", "2 #1a3c8c"}));
  EXPECT_EQ(All(above, "<text[^>]*>(\\d+ units)</text>"), Strings{"50 units"});
  EXPECT_EQ(All(above, "class=\"caption\"[^>]*>([^<]*)<"),
            (Strings{"old &amp; &lt;new&gt;.3do: x 0 .. 200, y 0 .. 100",
                     "new\xEF\xBF\xBD.3do: x 0 .. 300, y 0 .. 150"}));
  const auto legend = View(svg, "legend");
  EXPECT_EQ(All(legend, "fill=\"(#\\w+)\"/>"), (Strings{"#f0a050", "#1a3c8c"}));
  EXPECT_EQ(All(legend, "<text[^>]*>([^<]*)<"),
            (Strings{"old &amp; &lt;new&gt;.3do", "new\xEF\xBF\xBD.3do"}));
  // From the side the pole of the second object (48 high) sets the height
  // of the union box: 76.8 pixels at 1.6 a unit, stretched twice to 3.2.
  const auto side = View(svg, "side");
  EXPECT_EQ(EdgeLines(side), (Strings{"1: 0 153.6, 320 153.6 | 160 153.6, 160 25.6",
                                      "2: 0 153.6, 480 153.6 | 240 153.6, 240 0"}));
  // The data itself: steps after the first point, a minus sign needing no blank.
  EXPECT_NE(side.find("d=\"M0 153.6l480 0M240 153.6l0-153.6\""), std::string::npos);
  EXPECT_EQ(All(side, "class=\"stretch\"[^>]*>([^<]*)<"),
            Strings{"z drawn at 2 times the scale of x, to show the heights"});

  // Where the two coincide (the bottom edge up to x 200, from the side the
  // whole ground line) both stay visible: the first object's edges, boxes
  // and dots lie beneath, wider and paler, the second's on top, thin and
  // opaque.
  for (const auto& view : {above, side}) {
    EXPECT_EQ(All(view,
                  "class=\"edges\" data-object=\"(\\d)\" fill=\"none\" stroke=\"[^\"]*\" "
                  "stroke-width=\"([^\"]*)\"( stroke-opacity=\"[^\"]*\")?"),
              (Strings{"1 3  stroke-opacity=\"0.6\"", "2 1 "}));
    EXPECT_EQ(All(view, "class=\"box\" data-object=\"(\\d)\"[^>]* stroke-width=\"([^\"]*)\""),
              (Strings{"1 3", "2 1"}));
    EXPECT_LT(view.find("class=\"edges\" data-object=\"1\""),
              view.find("class=\"edges\" data-object=\"2\""));
  }
  EXPECT_EQ(All(above, "class=\"dots\" data-object=\"(\\d)\"[^>]*>\n<circle [^>]* r=\"([^\"]*)\""),
            (Strings{"1 4", "2 2.5"}));
}

TEST(ShapeviewSvg, ScaleBarLengths) {
  const struct {
    double at_most;
    double length;
    const char* label;
  } cases[] = {
      {60, 50, "50"},       {144, 100, "100"}, {1000, 1000, "1000"},
      {999.9, 500, "500"},  {2.5, 2, "2"},     {0.3, 0.2, "0.2"},
      {0.05, 0.05, "0.05"}, {7, 5, "5"},       {4.2e8, 2e8, "200000000"},
  };
  for (const auto& c : cases) {
    const double length = shapeview::RoundLength(c.at_most);
    EXPECT_EQ(length, c.length) << c.at_most;
    EXPECT_EQ(shapeview::FormatLength(length), c.label) << c.at_most;
  }
}

}  // namespace
