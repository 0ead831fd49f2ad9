#pragma once
// How one view puts file coordinates on the page. A view shows two of the
// file's axes: one across the page (to the right) and one up the page. Both
// get the same scale, so the object keeps its proportions, and the larger
// extent of the box fills kViewSize pixels. The box's corner with the lowest
// across value and the highest up value is at (0, 0); page y grows downward.
//
// A flat object (a track seen from the side) would be a line a few pixels
// high at that scale. A view that allows it draws its up axis larger then:
// when the box would be less than kMinFlatHeight pixels high (but not zero),
// the up axis gets the common scale times the smallest 2, 5 or 10^n factor
// that makes it at least that high.
//
// Positions are whole tenths of a pixel: fine enough for any screen, and
// equal positions compare equal, so edges that fall on each other can be
// written once.
#include <cstdint>
#include <string>
#include <string_view>

#include "shapeview/object_geometry.hpp"

namespace shapeview {

struct ViewAxes {
  int across;
  int up;
  std::string_view id;     // the id of the view's group in the picture
  std::string_view title;  // what the picture says above the view
  bool stretch_flat;       // a flat box gets a larger up scale
};

inline constexpr ViewAxes kAbove{0, 1, "above", "Seen from above (x, y)", false};
inline constexpr ViewAxes kSide{0, 2, "side", "Seen from the side (x, z)", true};

inline constexpr double kViewSize = 480;
inline constexpr double kMinFlatHeight = 120;

class ViewFrame {
 public:
  ViewFrame(const ViewAxes& axes, const Box& box);

  // The page position of a point, in tenths of a pixel.
  std::int32_t Across(const std::int32_t (&coord)[3]) const {
    return Tenths(coord[axes_.across], lo_across_);
  }
  std::int32_t Down(const std::int32_t (&coord)[3]) const {
    return Tenths(hi_up_, coord[axes_.up], up_scale_);
  }
  std::int32_t AcrossOf(std::int32_t value) const { return Tenths(value, lo_across_); }
  std::int32_t DownOf(std::int32_t value) const { return Tenths(hi_up_, value, up_scale_); }

  const ViewAxes& axes() const { return axes_; }
  // Pixels per file unit across the page, and up the page: the same unless
  // the view is stretched.
  double scale() const { return scale_; }
  double up_scale() const { return up_scale_; }
  // How many times larger the up axis is drawn: 1, or 2, 5, 10, 20, ...
  double stretch() const { return stretch_; }
  bool stretched() const { return stretch_ != 1; }
  // The size of the box on the page, in tenths of a pixel.
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }

 private:
  std::int32_t Tenths(std::int32_t from, std::int32_t to) const { return Tenths(from, to, scale_); }
  static std::int32_t Tenths(std::int32_t from, std::int32_t to, double scale);

  ViewAxes axes_;
  std::int32_t lo_across_;
  std::int32_t hi_up_;
  double scale_;
  double up_scale_;
  double stretch_ = 1;
  std::int32_t width_;
  std::int32_t height_;
};

// The scale bar's length in file units: the largest 1, 2 or 5 x 10^n that
// is not longer than `at_most` (which must be positive).
double RoundLength(double at_most);

// The smallest 1, 2 or 5 x 10^n (n >= 0) that is at least `at_least`.
double RoundFactor(double at_least);

// The bar's length as its label shows it: "500", "20000", "0.2".
std::string FormatLength(double length);

}  // namespace shapeview
