#include "shapeview/view_frame.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace shapeview {

ViewFrame::ViewFrame(const ViewAxes& axes, const Box& box)
    : axes_(axes), lo_across_(box.lo[axes.across]), hi_up_(box.hi[axes.up]) {
  // A box without extent (a single point) still gets a finite scale.
  const auto larger = std::max({box.Extent(axes.across), box.Extent(axes.up), std::int64_t{1}});
  scale_ = kViewSize / static_cast<double>(larger);
  const double height = static_cast<double>(box.Extent(axes.up)) * scale_;
  if (axes.stretch_flat && height > 0 && height < kMinFlatHeight) {
    stretch_ = RoundFactor(kMinFlatHeight / height);
  }
  up_scale_ = scale_ * stretch_;
  width_ = Tenths(box.hi[axes.across], lo_across_);
  height_ = Tenths(hi_up_, box.lo[axes.up], up_scale_);
}

std::int32_t ViewFrame::Tenths(std::int32_t from, std::int32_t to, double scale) {
  const double units = static_cast<double>(std::int64_t{from} - to);
  return static_cast<std::int32_t>(std::lround(units * scale * 10));
}

double RoundLength(double at_most) {
  // 10^n as an exact integer, or 1 / 10^-n, so that the label is the plain
  // decimal the bar stands for.
  int n = static_cast<int>(std::floor(std::log10(at_most)));
  const auto power = [](int e) {
    double p = 1;
    for (int i = 0; i < std::abs(e); ++i)
      p *= 10;
    return e >= 0 ? p : 1 / p;
  };
  // log10 may land just below a whole power of ten.
  if (power(n + 1) <= at_most) ++n;
  if (power(n) > at_most) --n;
  for (const int m : {5, 2}) {
    const double length = n >= 0 ? m * power(n) : m / power(-n);
    if (length <= at_most) return length;
  }
  return power(n);
}

double RoundFactor(double at_least) {
  for (double power = 1;; power *= 10) {
    for (const int m : {1, 2, 5}) {
      if (m * power >= at_least) return m * power;
    }
  }
}

std::string FormatLength(double length) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, length, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

}  // namespace shapeview
