// The axes, their ticks and the dot grid, in 2-D and in the oblique 3-D form.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/graph.h"
#include "core/input.h"
#include "plot/mapping.h"
#include "plot/plot.h"

namespace {

// Half the length of a tick: every tick is a 5-pixel line centred on its axis.
constexpr int TickHalfLength = 2;
// Pixel offsets far beyond the screen are held here so they never wrap into it.
constexpr int PixelLimit = 30000;
// A side of an axis holds at most one visible tick per pixel.
constexpr int MaxTicks = 2 * (MaxScreenWidth + 8);

struct TickList {
  std::array<int16_t, MaxTicks> Pixel{};
  int Count = 0;

  void Add(int pixel) {
    if (Count < MaxTicks) Pixel[Count++] = static_cast<int16_t>(pixel);
  }
};

// Round(Size * (v - Min) / (Max - Min)): the offset of v along an axis.
int AxisPixel(double v, double min, double max, int size) {
  return RoundToInt(size * (v - min) / (max - min), PixelLimit);
}

bool AxisUsable(double min, double max, double interval) {
  return RangeUsable(min, max) && min < max && interval > 0 && std::isfinite(interval);
}

// Longest walk from 0 that is taken step by step. A range farther from 0 than
// this many intervals starts its walk just outside its near edge instead.
constexpr double MaxWalkSteps = 1 << 16;

// The ticks of one side (dir +1 or -1) of an axis that lie on it (0 .. size):
// a walk from 0 that adds the interval again and again, so that the rounding
// of the sum carries from tick to tick, up to the first tick on or beyond the
// far edge. Ticks closer than a pixel fill every pixel from the first tick on.
void CollectSide(double min, double max, double interval, int size, int dir, TickList& ticks) {
  auto beyond = [&](int p) { return dir > 0 ? p >= size : p <= 0; };
  if (beyond(AxisPixel(0, min, max, size))) return;
  const double pixelStep = size * interval / (max - min);
  if (pixelStep < 1) {
    const int first = AxisPixel(dir * interval, min, max, size);
    const int lo = dir > 0 ? std::max(0, first) : 0;
    const int hi = dir > 0 ? size : std::min(size, first);
    for (int p = lo; p <= hi; ++p) ticks.Add(p);
    return;
  }
  const double step = dir * interval;
  // The number of intervals from 0 to just outside the near edge of the window.
  const double target = dir > 0 ? -1 : size + 1;
  const double nearValue = min + target * (max - min) / size;
  const double skip = std::floor(dir * nearValue / interval) - 1;
  double v = std::isfinite(skip) && skip > MaxWalkSteps ? skip * step : 0;
  const int bound = static_cast<int>(MaxWalkSteps) + 2 * size + 16;
  for (int n = 0; n < bound; ++n) {
    v += step;
    const int p = AxisPixel(v, min, max, size);
    if (p >= 0 && p <= size) ticks.Add(p);
    if (beyond(p)) break;
  }
}

// How often the walk v := 0, then v := v + interval, runs while v <= limit.
double WalkCount(double limit, double interval) {
  if (limit < 0) return 0;
  const double estimate = std::floor(limit / interval) + 1;
  if (!(estimate <= MaxWalkSteps)) return estimate;
  double count = 0;
  for (double v = 0; v <= limit; v += interval) ++count;
  return count;
}

// Positive side first, then the negative side; nothing for an unusable axis.
TickList CollectTicks(double min, double max, double interval, int size) {
  TickList ticks;
  if (!AxisUsable(min, max, interval) || size <= 0) return ticks;
  CollectSide(min, max, interval, size, +1, ticks);
  CollectSide(min, max, interval, size, -1, ticks);
  return ticks;
}

int OriginRow(double min, double max, int height) {
  return RoundToInt(height - height * (0 - min) / (max - min), PixelLimit);
}

void DrawCross(int originColumn, int originRow) {
  Line(0, originRow, GetMaxX(), originRow);
  Line(originColumn, 0, originColumn, GetMaxY());
}

void DrawColumnTicks(const TickList& ticks, int originRow) {
  for (int n = 0; n < ticks.Count; ++n) {
    Line(ticks.Pixel[n], originRow - TickHalfLength, ticks.Pixel[n], originRow + TickHalfLength);
  }
}

void DrawRowTicks(const TickList& ticks, int originColumn, int height) {
  for (int n = 0; n < ticks.Count; ++n) {
    const int r = height - ticks.Pixel[n];
    Line(originColumn - TickHalfLength, r, originColumn + TickHalfLength, r);
  }
}

void DrawAxes2D(const AxisSettings& a, int w, int h, int dotColour) {
  const int originRow = OriginRow(a.YMin, a.YMax, h);
  const int originColumn = AxisPixel(0, a.XMin, a.XMax, w);
  DrawCross(originColumn, originRow);
  const TickList xTicks = CollectTicks(a.XMin, a.XMax, a.XIntervals, w);
  const TickList yTicks = CollectTicks(a.YMin, a.YMax, a.YIntervals, h);
  DrawColumnTicks(xTicks, originRow);
  DrawRowTicks(yTicks, originColumn, h);
  if (!a.DotsOn) return;
  for (int i = 0; i < xTicks.Count; ++i) {
    for (int j = 0; j < yTicks.Count; ++j) PutPixel(xTicks.Pixel[i], h - yTicks.Pixel[j], dotColour);
  }
}

// Ticks n = 1 .. count along the diagonal from the origin, (dx, dy) per tick;
// only the stretch of n that can reach the window is visited.
void DrawDiagonalTicks(int originColumn, int originRow, double count, int dx, int dy, int w, int h) {
  if (count < 1) return;
  double lo = 1;
  double hi = count;
  if (dx == 0) {
    hi = 1;  // every tick falls on the origin
  } else {
    // cx = originColumn + n dx within -2 .. w + 2, cy = originRow + n dy within 0 .. h.
    const double c1 = (-TickHalfLength - originColumn) / static_cast<double>(dx);
    const double c2 = (w + TickHalfLength - originColumn) / static_cast<double>(dx);
    const double r1 = (0.0 - originRow) / dy;
    const double r2 = (static_cast<double>(h) - originRow) / dy;
    lo = std::max({lo, std::ceil(std::min(c1, c2)), std::ceil(std::min(r1, r2))});
    hi = std::min({hi, std::floor(std::max(c1, c2)), std::floor(std::max(r1, r2))});
  }
  for (double n = lo; n <= hi; ++n) {
    const int cx = RoundToInt(originColumn + n * dx, PixelLimit);
    const int cy = RoundToInt(originRow + n * dy, PixelLimit);
    Line(cx - TickHalfLength, cy, cx + TickHalfLength, cy);
  }
}

void DrawAxes3D(const AxisSettings& a, int w, int h) {
  const int originRow = OriginRow(a.ZMin, a.ZMax, h);
  const int originColumn = AxisPixel(0, a.YMin, a.YMax, w);
  DrawCross(originColumn, originRow);
  Line(originColumn, originRow, originColumn + 500, originRow - 500);
  Line(originColumn, originRow, originColumn - 500, originRow + 500);
  DrawColumnTicks(CollectTicks(a.YMin, a.YMax, a.YIntervals, w), originRow);
  DrawRowTicks(CollectTicks(a.ZMin, a.ZMax, a.ZIntervals, h), originColumn, h);
  if (!AxisUsable(a.XMin, a.XMax, a.XIntervals) || !RangeUsable(a.ZMin, a.ZMax)) return;
  PlotFrame frame;
  frame.Width = static_cast<int16_t>(w);
  frame.Height = static_cast<int16_t>(h);
  const double scale = ObliqueXScale(a, frame);
  if (!std::isfinite(scale)) return;
  // The step is rounded once and then added up, one tick per interval.
  const int d = RoundToInt(scale / std::sqrt(2.0), PixelLimit);
  // One tick per step of the walks v <= XMax upwards and v >= XMin downwards.
  const double positive = WalkCount(a.XMax, a.XIntervals);
  const double negative = WalkCount(-a.XMin, a.XIntervals);
  DrawDiagonalTicks(originColumn, originRow, positive, -d, d, w, h);
  DrawDiagonalTicks(originColumn, originRow, negative, d, -d, w, h);
}

}  // namespace

void DrawAxes(const AxisSettings& settings, int left, int top, int right, int bottom, int axisColour,
              int dotColour) {
  const AxisSettings axis = settings;
  MouseHideCursor();
  SetWriteMode(CopyPut);
  const int w = right - left;
  const int h = bottom - top;
  SetViewPort(left, top, right, bottom, true);
  SetColor(axisColour);
  if (axis.Is3D) {
    DrawAxes3D(axis, w, h);
  } else {
    DrawAxes2D(axis, w, h, dotColour);
  }
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  MouseShowCursor();
}
