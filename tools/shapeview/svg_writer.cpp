#include "shapeview/svg_writer.hpp"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "fields/number_format.hpp"
#include "shapeview/view_frame.hpp"

namespace shapeview {
namespace {

// Page layout, in pixels.
constexpr int kMargin = 20;
constexpr int kLegendHeight = 30;
constexpr int kTitleHeight = 26;
constexpr int kViewGap = 50;
constexpr int kMinViewWidth = 320;
constexpr int kBarDrop = 22;      // from the bottom of the view to the scale bar
constexpr int kCaptionDrop = 46;  // to the first caption line
constexpr int kCaptionLine = 17;
constexpr double kBarShare = 0.3;  // the bar is at most this part of kViewSize
// A stretched view's second bar, for its up axis, stands at the right of the
// view: this far from the box, at most kUpBarShare of the view's height,
// its label in kUpBarRoom pixels added to the view's width.
constexpr int kUpBarGap = 16;
constexpr double kUpBarShare = 0.8;
constexpr int kUpBarRoom = 110;

void AppendInt(std::string& out, std::int64_t v) {
  toolkit::AppendNumber(out, v, 0);
}

// Tenths of a pixel as a decimal: 1234 is "123.4", 1230 is "123". Written
// by hand: a large picture has millions of them.
void AppendTenths(std::string& out, std::int32_t tenths) {
  char buffer[16];
  char* end = buffer + sizeof buffer;
  char* p = end;
  const bool negative = tenths < 0;
  auto u = negative ? 0u - static_cast<std::uint32_t>(tenths) : static_cast<std::uint32_t>(tenths);
  if (u % 10 != 0) {
    *--p = static_cast<char>('0' + u % 10);
    *--p = '.';
  }
  u /= 10;
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (negative) *--p = '-';
  out.append(p, end);
}

// The length of a valid UTF-8 sequence at the start of `s` that XML can
// carry, or 0.
std::size_t ValidSequence(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  if (c < 0x80) return c >= 0x20 || c == '\t' ? 1 : 0;
  std::size_t n = 0;
  std::uint32_t cp = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0Fu;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07u;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0u) != 0x80u) return 0;
    cp = cp << 6 | (b(i) & 0x3Fu);
  }
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (cp == 0xFFFE || cp == 0xFFFF) return 0;
  return n;
}

// Text for an XML attribute or element. File names are bytes: anything
// that is not valid UTF-8, or is a control character XML does not allow,
// becomes U+FFFD, so that the document always opens.
void AppendText(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const std::size_t n = ValidSequence(text);
    if (n == 0) {
      out.append("\xEF\xBF\xBD");
      text.remove_prefix(1);
      continue;
    }
    switch (text[0]) {
      case '&':
        out.append("&amp;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '"':
        out.append("&quot;");
        break;
      case '\'':
        out.append("&apos;");
        break;
      default:
        out.append(text.substr(0, n));
    }
    text.remove_prefix(n);
  }
}

struct PagePoint {
  std::int32_t across;
  std::int32_t down;
  bool operator==(const PagePoint&) const = default;
  // Positions lie within 0..10 x kViewSize, which fits 16 bits each.
  std::uint32_t Packed() const {
    return static_cast<std::uint32_t>(across) << 16 | static_cast<std::uint32_t>(down);
  }
};

// Every vertex of the object on the page of one view.
std::vector<PagePoint> Project(const ViewFrame& frame, const DrawnObject& object) {
  std::vector<PagePoint> points;
  points.reserve(object.model.vertices.size());
  for (const auto& v : object.model.vertices)
    points.push_back({frame.Across(v.coord), frame.Down(v.coord)});
  return points;
}

// Two numbers of path data after a command letter or a number: a blank
// between them, none before a minus sign.
void AppendPair(std::string& d, std::int32_t across, std::int32_t down) {
  if (across >= 0 && !d.empty() && d.back() != 'M' && d.back() != 'l') d.push_back(' ');
  AppendTenths(d, across);
  if (down >= 0) d.push_back(' ');
  AppendTenths(d, down);
}

// The edges of one object in one view as path data. Edges that fall on the
// same page segment are written once, and edges seen end-on (points) not at
// all. Each run of edges that join end to start is one subpath: "M" and its
// first point, then "l" and the steps to the next points, which keeps the
// numbers short. `drawn` marks the vertices that a written segment reaches.
std::string EdgePath(const DrawnObject& object, const std::vector<PagePoint>& points,
                     std::vector<bool>& drawn) {
  std::string d;
  d.reserve(object.geometry.edges.size() * 12);
  std::unordered_set<std::uint64_t> written;
  written.reserve(object.geometry.edges.size());
  PagePoint last{-1, -1};
  for (const auto& edge : object.geometry.edges) {
    PagePoint a = points[edge.a];
    PagePoint b = points[edge.b];
    if (a == b) continue;
    drawn[edge.a] = drawn[edge.b] = true;
    const std::uint32_t pa = a.Packed(), pb = b.Packed();
    const std::uint64_t key = std::uint64_t{std::min(pa, pb)} << 32 | std::max(pa, pb);
    if (!written.insert(key).second) continue;
    if (b == last) std::swap(a, b);
    if (a != last) {
      d.push_back('M');
      AppendPair(d, a.across, a.down);
      d.push_back('l');
    }
    AppendPair(d, b.across - a.across, b.down - a.down);
    last = b;
  }
  return d;
}

struct ViewPlacement {
  ViewFrame frame;
  int left;  // the page position of the view's (0, 0)
  int top;
  int width;  // pixels the view takes across, captions included
};

// How one object is drawn. One object, and the second of two, are strong
// and thin, on top. The first of two lies beneath, faint and wider, so that
// where the two coincide it still shows on both sides of the strong line.
struct Pen {
  std::string_view colour;
  std::string_view width;  // of edges and boxes
  std::string_view dot_radius;
  std::string_view opacity;  // of edges and dots; empty: opaque
};

constexpr Pen kStrongPen{kStrongColour, "1", "2.5", ""};
constexpr Pen kBeneathPen{kFaintColour, "3", "4", "0.6"};

// ` NAME="opacity"` when the pen is not opaque.
void AppendOpacity(std::string& out, std::string_view name, const Pen& pen) {
  if (pen.opacity.empty()) return;
  out.push_back(' ');
  out.append(name);
  out.append("=\"");
  out.append(pen.opacity);
  out.push_back('"');
}

constexpr char kAxisName[] = {'x', 'y', 'z'};

void AppendBox(std::string& out, const ViewFrame& frame, const Box& box, const Pen& pen,
               int index) {
  const int across = frame.axes().across, up = frame.axes().up;
  const std::int32_t x = frame.AcrossOf(box.lo[across]), y = frame.DownOf(box.hi[up]);
  out.append("<rect class=\"box\" data-object=\"");
  AppendInt(out, index);
  out.append("\" x=\"");
  AppendTenths(out, x);
  out.append("\" y=\"");
  AppendTenths(out, y);
  out.append("\" width=\"");
  AppendTenths(out, frame.AcrossOf(box.hi[across]) - x);
  out.append("\" height=\"");
  AppendTenths(out, frame.DownOf(box.lo[up]) - y);
  out.append("\" fill=\"none\" stroke=\"");
  out.append(pen.colour);
  out.append("\" stroke-width=\"");
  out.append(pen.width);
  out.append("\" stroke-opacity=\"0.6\" stroke-dasharray=\"6 4\"/>\n");
}

void AppendDots(std::string& out, const std::vector<PagePoint>& points,
                const std::vector<bool>& drawn, const Pen& pen, int index) {
  std::unordered_set<std::uint32_t> placed;
  bool open = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (drawn[i] || !placed.insert(points[i].Packed()).second) continue;
    if (!open) {
      out.append("<g class=\"dots\" data-object=\"");
      AppendInt(out, index);
      out.append("\" fill=\"");
      out.append(pen.colour);
      out.push_back('"');
      AppendOpacity(out, "fill-opacity", pen);
      out.append(">\n");
      open = true;
    }
    out.append("<circle cx=\"");
    AppendTenths(out, points[i].across);
    out.append("\" cy=\"");
    AppendTenths(out, points[i].down);
    out.append("\" r=\"");
    out.append(pen.dot_radius);
    out.append("\"/>\n");
  }
  if (open) out.append("</g>\n");
}

void AppendCaption(std::string& out, const ViewFrame& frame, const DrawnObject& object,
                   std::string_view colour, int index, int y) {
  out.append("<text class=\"caption\" data-object=\"");
  AppendInt(out, index);
  out.append("\" x=\"0\" y=\"");
  AppendInt(out, y);
  out.append("\" fill=\"");
  out.append(colour);
  out.append("\">");
  AppendText(out, object.name);
  const Box& box = object.geometry.box;
  for (const int axis : {frame.axes().across, frame.axes().up}) {
    out.append(axis == frame.axes().across ? ": " : ", ");
    out.push_back(kAxisName[axis]);
    out.push_back(' ');
    AppendInt(out, box.lo[axis]);
    out.append(" .. ");
    AppendInt(out, box.hi[axis]);
  }
  out.append("</text>\n");
}

// A bar from (x, y) `pixels` long, across the page or (`upward`) up it,
// with a tick at each end.
void AppendBar(std::string& out, int x, int y, std::int32_t pixel_tenths, bool upward) {
  out.append("<path d=\"M");
  AppendInt(out, x);
  out.push_back(' ');
  AppendInt(out, y);
  out.push_back(upward ? 'v' : 'h');
  AppendTenths(out, upward ? -pixel_tenths : pixel_tenths);
  if (upward) {
    // Ticks across the bar at both ends.
    out.append("M");
    AppendInt(out, x - 4);
    out.push_back(' ');
    AppendInt(out, y);
    out.append("h8m-8 ");
    AppendTenths(out, -pixel_tenths);
    out.append("h8");
  } else {
    out.append("M");
    AppendInt(out, x);
    out.push_back(' ');
    AppendInt(out, y - 4);
    out.append("v8M");
    AppendTenths(out, x * 10 + pixel_tenths);
    out.push_back(' ');
    AppendInt(out, y - 4);
    out.append("v8");
  }
  out.append("\" fill=\"none\" stroke-width=\"1.5\"/>\n");
}

void AppendBarLabel(std::string& out, int x, int y, double units, std::string_view axis) {
  out.append("<text x=\"");
  AppendInt(out, x);
  out.append("\" y=\"");
  AppendInt(out, y);
  out.append("\" stroke=\"none\">");
  out.append(FormatLength(units));
  out.append(" units");
  out.append(axis);
  out.append("</text>\n");
}

// The bar of the across axis below the view at `y`; in a stretched view a
// second bar for the up axis at the right of the box, each labelled with
// its axis.
void AppendScaleBar(std::string& out, const ViewFrame& frame, int y) {
  const double units = RoundLength(kBarShare * kViewSize / frame.scale());
  const double pixels = units * frame.scale();
  const auto tenths = static_cast<std::int32_t>(pixels * 10 + 0.5);
  out.append("<g class=\"scale\" fill=\"#333333\" stroke=\"#333333\">\n");
  AppendBar(out, 0, y, tenths, false);
  const bool stretched = frame.stretched();
  const std::string across =
      stretched ? std::string(" (") + kAxisName[frame.axes().across] + ")" : "";
  AppendBarLabel(out, static_cast<int>(pixels) + 8, y + 4, units, across);
  if (stretched) {
    const int height = (frame.height() + 9) / 10;
    const double up_units = RoundLength(kUpBarShare * height / frame.up_scale());
    const double up_pixels = up_units * frame.up_scale();
    const int x = (frame.width() + 9) / 10 + kUpBarGap;
    const int bottom = frame.height() / 10;
    AppendBar(out, x, bottom, static_cast<std::int32_t>(up_pixels * 10 + 0.5), true);
    const std::string up = std::string(" (") + kAxisName[frame.axes().up] + ")";
    AppendBarLabel(out, x + 10, bottom - static_cast<int>(up_pixels / 2) + 4, up_units, up);
  }
  out.append("</g>\n");
}

// The line under the captions of a stretched view that says so.
void AppendStretchNote(std::string& out, const ViewFrame& frame, int y) {
  out.append("<text class=\"stretch\" x=\"0\" y=\"");
  AppendInt(out, y);
  out.append("\" fill=\"#333333\">");
  out.push_back(kAxisName[frame.axes().up]);
  out.append(" drawn at ");
  out.append(FormatLength(frame.stretch()));
  out.append(" times the scale of ");
  out.push_back(kAxisName[frame.axes().across]);
  out.append(", to show the heights</text>\n");
}

void AppendView(std::string& out, const ViewPlacement& view, std::span<const DrawnObject> objects,
                std::span<const Pen> pens) {
  const ViewFrame& frame = view.frame;
  out.append("<g id=\"");
  out.append(frame.axes().id);
  // Half a pixel in, so that one-pixel lines at whole positions cover whole
  // pixels instead of two half ones.
  out.append("\" transform=\"translate(");
  AppendInt(out, view.left);
  out.append(".5 ");
  AppendInt(out, view.top);
  out.append(".5)\">\n<text class=\"title\" x=\"0\" y=\"-10\" fill=\"#333333\">");
  out.append(frame.axes().title);
  out.append("</text>\n");
  for (std::size_t i = 0; i < objects.size(); ++i) {
    AppendBox(out, frame, objects[i].geometry.box, pens[i], static_cast<int>(i + 1));
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto& object = objects[i];
    const int index = static_cast<int>(i + 1);
    const auto points = Project(frame, object);
    std::vector<bool> drawn(points.size(), false);
    const std::string d = EdgePath(object, points, drawn);
    if (!d.empty()) {
      out.append("<path class=\"edges\" data-object=\"");
      AppendInt(out, index);
      out.append("\" fill=\"none\" stroke=\"");
      out.append(pens[i].colour);
      out.append("\" stroke-width=\"");
      out.append(pens[i].width);
      out.push_back('"');
      AppendOpacity(out, "stroke-opacity", pens[i]);
      out.append(" stroke-linejoin=\"round\" stroke-linecap=\"round\" d=\"");
      out.append(d);
      out.append("\"/>\n");
    }
    AppendDots(out, points, drawn, pens[i], index);
  }
  const int bottom = (frame.height() + 9) / 10;
  AppendScaleBar(out, frame, bottom + kBarDrop);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    AppendCaption(out, frame, objects[i], pens[i].colour, static_cast<int>(i + 1),
                  bottom + kCaptionDrop + static_cast<int>(i) * kCaptionLine);
  }
  if (frame.stretched()) {
    AppendStretchNote(out, frame,
                      bottom + kCaptionDrop + static_cast<int>(objects.size()) * kCaptionLine);
  }
  out.append("</g>\n");
}

void AppendLegend(std::string& out, std::span<const DrawnObject> objects,
                  std::span<const Pen> pens) {
  out.append("<g id=\"legend\">\n");
  int x = kMargin;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    out.append("<rect x=\"");
    AppendInt(out, x);
    out.append("\" y=\"");
    AppendInt(out, kMargin + 4);
    out.append("\" width=\"24\" height=\"4\" fill=\"");
    out.append(pens[i].colour);
    out.append("\"/>\n<text x=\"");
    AppendInt(out, x + 32);
    out.append("\" y=\"");
    AppendInt(out, kMargin + 10);
    out.append("\" fill=\"#333333\">");
    AppendText(out, objects[i].name);
    out.append("</text>\n");
    // Room for the name at about 8 pixels a character.
    x += 32 + 8 * static_cast<int>(objects[i].name.size()) + 40;
  }
  out.append("</g>\n");
}

}  // namespace

std::string WriteSvg(std::span<const DrawnObject> objects) {
  static constexpr Pen kOne[] = {kStrongPen};
  static constexpr Pen kTwo[] = {kBeneathPen, kStrongPen};
  const std::span<const Pen> pens = objects.size() == 1 ? std::span<const Pen>(kOne) : kTwo;
  Box box = objects[0].geometry.box;
  for (const auto& o : objects)
    box = Union(box, o.geometry.box);

  const int top = kMargin + kLegendHeight + kTitleHeight;
  std::vector<ViewPlacement> views;
  int left = kMargin;
  int content_height = 0;
  for (const ViewAxes& axes : {kAbove, kSide}) {
    ViewFrame frame(axes, box);
    const int box_width = (frame.width() + 9) / 10 + (frame.stretched() ? kUpBarRoom : 0);
    const int width = std::max(kMinViewWidth, box_width);
    views.push_back({frame, left, top, width});
    left += width + kViewGap;
    // The box, the scale bar, a caption line per object and the note of a
    // stretched view.
    const int lines = static_cast<int>(objects.size()) + (frame.stretched() ? 1 : 0);
    content_height =
        std::max(content_height, (frame.height() + 9) / 10 + (lines - 1) * kCaptionLine);
  }
  const int page_width = left - kViewGap + kMargin;
  const int page_height = top + content_height + kCaptionDrop + kMargin;

  std::string out;
  out.append(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"");
  for (const auto& [attribute, value] :
       {std::pair{" width=\"", page_width}, {"\" height=\"", page_height}}) {
    out.append(attribute);
    AppendInt(out, value);
  }
  out.append("\" viewBox=\"0 0 ");
  AppendInt(out, page_width);
  out.push_back(' ');
  AppendInt(out, page_height);
  out.append("\" font-family=\"sans-serif\" font-size=\"13\">\n<title>");
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (i > 0) out.append(" and ");
    AppendText(out, objects[i].name);
  }
  out.append("</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
  AppendLegend(out, objects, pens);
  for (const auto& view : views)
    AppendView(out, view, objects, pens);
  out.append("</svg>\n");
  return out;
}

}  // namespace shapeview
