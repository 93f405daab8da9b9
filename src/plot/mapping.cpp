/*
 * Turns world coordinates into pixels for the plotters and the axes. PlotContext::Frame gives the
 * window size that the flat and oblique mappings scale by, and ObliqueXScale supplies the scale
 * that callers pass on to Project3D. Computed values are limited before they become integers, so
 * infinities and NaN still give a defined pixel. The mappings divide by the axis ranges without
 * checking them, so callers test these with RangeUsable first.
 */
#include "plot/mapping.h"

#include <cmath>

#include "expr/expr.h"

PlotFrame PlotContext::Frame() const {
  PlotFrame frame;
  frame.Width = static_cast<int16_t>(RoundToInt(static_cast<double>(Right) - Left, 32767));
  frame.Height = static_cast<int16_t>(RoundToInt(static_cast<double>(Bottom) - Top, 32767));
  return frame;
}

double Round(double value) { return std::round(value); }

double Limit(double value, double limit) {
  // NaN fails both comparisons below and would otherwise be returned unchanged into an integer
  // cast.
  if (std::isnan(value)) return limit;
  if (value > limit) return limit;
  if (value < -limit) return -limit;
  return value;
}

int16_t LimitedPixel(double value) {
  return static_cast<int16_t>(Round(Limit(value, CoordinateLimit)));
}

int RoundToInt(double value, int limit) { return static_cast<int>(Limit(Round(value), limit)); }

double ColumnOf(const AxisSettings& axis, PlotFrame frame, double x) {
  return ((x - axis.XMin) / (axis.XMax - axis.XMin)) * frame.Width;
}

double RowOf(const AxisSettings& axis, PlotFrame frame, double y) {
  return frame.Height - ((y - axis.YMin) / (axis.YMax - axis.YMin)) * frame.Height;
}

double RiseOf(const AxisSettings& axis, PlotFrame frame, double y) {
  return ((y - axis.YMin) / (axis.YMax - axis.YMin)) * frame.Height;
}

// Follows the diagonal from the origin pixel (x0, y0) and returns the smaller of the two scales.
// For a 600 by 400 frame, X and Z from -10 to 10 and interval 1, the origin is (300, 200), d1 is
// about 282.8 and d2 about 316.2, so the result is about 28.28.
double ObliqueXScale(const AxisSettings& axis, PlotFrame frame) {
  const double w = frame.Width;
  const double h = frame.Height;
  const double zRange = axis.ZMax - axis.ZMin;
  const double y0 = Round(h - ((0 - axis.ZMin) / zRange) * h);
  // The Z range, not the Y range, places this column; the 3-D axes agree.
  const double x0 = Round(((0 - axis.ZMin) / zRange) * w);
  const double a = x0;
  const double b = h - y0;
  double p1x, p1y, p2x, p2y;
  if (!(b < a)) {
    p1x = 0;
    p1y = a + y0;
    p2x = h - (a + y0);
    p2y = 0;
  } else {
    p1x = x0 - b;
    p1y = h;
    p2x = w;
    p2y = h - x0;
  }
  const double d1 = Distance(p1x, p1y, x0, y0);
  const double d2 = Distance(x0, y0, p2x, p2y);
  // The small addends keep a zero bound or a zero interval from dividing by zero.
  const double s1 = d1 / std::fabs((axis.XMax + 0.000000001) / (axis.XIntervals + 0.0000000001));
  const double s2 = d2 / std::fabs((axis.XMin + 0.000000001) / (axis.XIntervals + 0.0000000001));
  return s1 > s2 ? s2 : s1;
}

void Project3D(const AxisSettings& axis, PlotFrame frame, double x, double y, double z, double scale,
               int16_t& column, int16_t& row) {
  // The same shift k moves the point left and down. With a scale of 28.28 and interval 1, x = 10
  // gives k = 200.
  const double k = Round(Limit(((x * scale) / axis.XIntervals) / std::sqrt(2.0), CoordinateLimit));
  const double c = Round(Limit(((y - axis.YMin) / (axis.YMax - axis.YMin)) * frame.Width, CoordinateLimit));
  const double r = Round(Limit(((z - axis.ZMin) / (axis.ZMax - axis.ZMin)) * frame.Height, CoordinateLimit));
  column = static_cast<int16_t>(RoundToInt(c - k, 32767));
  row = static_cast<int16_t>(RoundToInt((frame.Height - r) + k, 32767));
}

bool RangeUsable(double min, double max) {
  const double range = max - min;
  return std::isfinite(range) && range != 0;
}

void FlatPixel(const PlotContext& context, double x, double y, int& column, int& row) {
  const PlotFrame frame = context.Frame();
  column = LimitedPixel(ColumnOf(context.Axis, frame, x));
  // The rise is rounded before the subtraction, so halves can differ from a rounded RowOf: a rise
  // of 2.5 in a height of 400 gives 397 here, but 398 there.
  row = frame.Height - LimitedPixel(RiseOf(context.Axis, frame, y));
}
