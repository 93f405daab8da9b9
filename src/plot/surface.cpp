// Z=f(X,Y): a square grid of samples, each cell a patterned quadrilateral,
// drawn from the back (small x) to the front so nearer cells hide farther ones.
#include <array>
#include <cmath>
#include <string_view>

#include "expr/expr.h"
#include "core/graph.h"
#include "plot/plot.h"
#include "plot/plotters.h"

namespace {

// Loop counters of the grid are 16 bits wide.
constexpr int MaxGridLines = 32767;

struct SurfaceSample {
  double Z = 0;
  uint8_t Undefined = 0;
};

using SurfaceRow = std::array<SurfaceSample, MaxSurfaceColumns>;

struct Corner {
  double X;
  double Y;
  const SurfaceSample* Sample;
};

}  // namespace

int SurfaceLineSamples(const AxisSettings& axis) {
  const double s = axis.SampleInterval;
  // A negative interval walks a reversed range; zero walks nothing.
  if (s == 0 || !std::isfinite(s)) return -1;
  const double n = Round((axis.YMax - axis.YMin) / s);
  if (!(n <= MaxSurfaceColumns - 1)) return -1;
  return n < 0 ? 0 : static_cast<int>(n) + 1;
}

void PlotSurface(const PlotContext& context, int color, std::string_view equation, uint8_t style) {
  const AxisSettings a = context.Axis;
  const PlotFrame frame = context.Frame();
  const double s = a.SampleInterval;
  // Grid lines longer than the two rows hold are never sampled.
  if (SurfaceLineSamples(a) < 0) return;
  SetColor(color);
  SetFillStyle(InterleaveFill, color);
  SetWriteMode(CopyPut);
  const ExprText postfix(ToPostfix(RightSide(equation)));
  const double scale = ObliqueXScale(a, frame);
  std::array<SurfaceRow, 2> rows{};
  int current = 0;
  double previousHeight = 0;
  const double step = (a.YMax - a.YMin) / (frame.Height - 1);
  const int nX = RoundToInt((a.XMax - a.XMin) / s, MaxGridLines);
  const int nY = RoundToInt((a.YMax - a.YMin) / s, MaxSurfaceColumns - 1);
  for (int i = 0; i <= nX; ++i) {
    for (int j = 0; j <= nY; ++j) {
      if (PlotCancelled()) return;
      const double x = i * s + a.XMin;
      const double y = j * s + a.YMin;
      ExprText text = postfix;
      SubstituteVariable("X", text, x);
      SubstituteVariable("Y", text, y);
      bool undefined = false;
      bool penUp = false;
      const double z = Limit(EvaluateSample(text, undefined, style, penUp, step), CoordinateLimit);
      rows[current][j].Z = z;
      if (style == SmartConnect && std::fabs(z - previousHeight) > a.ZMax - a.ZMin) undefined = true;
      rows[current][j].Undefined = undefined ? 1 : 0;
      if (j == 0 || current != 1) continue;
      // The cell whose far corner is this sample, its corners in a fixed order.
      const std::array<Corner, 4> corners = {{{x, y, &rows[1][j]},
                                              {x - s, y, &rows[0][j]},
                                              {x - s, y - s, &rows[0][j - 1]},
                                              {x, y - s, &rows[1][j - 1]}}};
      std::array<int, 10> points{};
      int count = 0;
      for (const Corner& corner : corners) {
        if (corner.Sample->Undefined && style == SmartConnect) continue;
        int16_t column, row;
        Project3D(a, frame, corner.X, corner.Y, corner.Sample->Z, scale, column, row);
        points[2 * count] = column;
        points[2 * count + 1] = row;
        ++count;
      }
      // Every cell step moves the height on, a cell without corners too:
      // otherwise a surface far from 0 would compare with 0 for ever.
      previousHeight = z;
      if (count == 0) continue;
      points[2 * count] = points[0];
      points[2 * count + 1] = points[1];
      FillPoly(style == PlotPoints ? 1 : count + 1, points.data());
    }
    if (current == 1) rows[0] = rows[1];
    current = 1;
  }
}
