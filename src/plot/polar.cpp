// R=f(T): one sample per whole degree, the flashing radius and radial hatching.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "expr/expr.h"
#include "core/graph.h"
#include "core/input.h"
#include "plot/plot.h"
#include "plot/plotters.h"

namespace {

// The degree counter is 16 bits wide.
constexpr int MaxDegree = 32767;
// A column jump beyond this starts a new segment in smart style.
constexpr int PolarJumpColumns = 1500;

// R': at least the window's diagonal in world units.
double ReachOf(const AxisSettings& a) { return (a.XMax - a.XMin) + a.YMax - a.YMin; }

// The 2-D pixel of the world point (x, y), each coordinate limited before rounding.
void FlatPixel(const PlotContext& context, double x, double y, int& column, int& row) {
  const PlotFrame frame = context.Frame();
  column = LimitedPixel(ColumnOf(context.Axis, frame, x));
  row = frame.Height - LimitedPixel(RiseOf(context.Axis, frame, y));
}

// Far end of the radial hatch line at angle t for a sample of radius r.
void HatchEnd(const PlotContext& context, uint8_t relation, double t, double r, double scale, int& column,
              int& row) {
  const AxisSettings& a = context.Axis;
  const double sign = GreaterRelation(relation) ? 1 : -1;
  if (!a.Is3D) {
    const double reach = sign * ReachOf(a);
    FlatPixel(context, reach * std::cos(t), reach * std::sin(t), column, row);
    return;
  }
  const double radius = r + sign * (a.XMax - a.XMin);
  int16_t c, rw;
  Project3D(a, context.Frame(), radius * std::cos(t), radius * std::sin(t), 0, scale, c, rw);
  column = c;
  row = rw;
}

int DegreeOf(double angle) { return RoundToInt((angle * 180) / Pi, MaxDegree); }

}  // namespace

void RadiusCursor(const PlotContext& context, double t, int color) {
  SetWriteMode(XORPut);
  SetColor(color);
  if (!ScreenWatched()) {
    // Drawn and erased around the pause: nobody would see it.
    MarkDrawn();
    PauseMs(10);
    SetWriteMode(CopyPut);
    return;
  }
  const double half = ReachOf(context.Axis) / 2;
  int endColumn, endRow, originColumn, originRow;
  FlatPixel(context, half * std::cos(t), half * std::sin(t), endColumn, endRow);
  FlatPixel(context, 0, 0, originColumn, originRow);
  Line(originColumn, originRow, endColumn, endRow);
  PauseMs(10);
  Line(originColumn, originRow, endColumn, endRow);
  SetWriteMode(CopyPut);
}

void PlotPolar(const PlotContext& context, double startAngle, double endAngle, int color,
               std::string_view equation, uint8_t style) {
  const AxisSettings& a = context.Axis;
  const PlotFrame frame = context.Frame();
  const bool is3D = a.Is3D != 0;
  const double scale = is3D ? ObliqueXScale(a, frame) : 0;
  bool penUp = true;
  SetWriteMode(CopyPut);
  const uint8_t relation = RelationOf(equation);
  const ExprText postfix(ToPostfix(RightSide(equation)));
  SetColor(color);
  int previousRise = 0;
  int previousColumn = 0;
  if (!a.Radians) {
    startAngle = (startAngle * Pi) / 180;
    endAngle = (endAngle * Pi) / 180;
  }
  const int first = DegreeOf(startAngle);
  const int last = DegreeOf(endAngle);
  const double step = (a.YMax - a.YMin) / (frame.Height - 1);
  const int maxX = GetMaxX();
  const int maxY = GetMaxY();
  for (int degree = first; degree <= last; ++degree) {
    if (PlotCancelled()) return;
    const double t = (degree * Pi) / 180;
    ExprText text = postfix;
    SubstituteVariable("T", text, t);
    bool undefined = false;
    const double r = EvaluatePostfix(text, undefined, style, penUp, step);
    int column = LimitedPixel(ColumnOf(a, frame, r * std::cos(t)));
    int rise = LimitedPixel(RiseOf(a, frame, r * std::sin(t)));
    if (!is3D) RadiusCursor(context, t, color);
    if (style == SmartConnect && std::abs(GetX() - column) > PolarJumpColumns) penUp = true;
    if (degree == first) penUp = true;
    if (is3D) {
      int16_t c, projectedRow;
      Project3D(a, frame, r * std::cos(t), r * std::sin(t), 0, scale, c, projectedRow);
      column = c;
      rise = frame.Height - projectedRow;
    }
    if (style == SmartConnect &&
        (CrossesScreen(previousColumn, column, maxX) || CrossesScreen(previousRise, rise, maxY))) {
      undefined = true;
    }
    const int row = frame.Height - rise;
    // For ">" and "<" only odd degrees draw: the boundary shows in two-degree pieces.
    const bool visible = !StrictRelation(relation) || degree % 2 != 0;
    if ((penUp && !undefined) || style == PlotPoints) {
      if (visible) PutPixel(column, row, color);
      MoveTo(column, row);
    } else if (!undefined && visible) {
      LineTo(column, row);
    }
    if (!undefined && relation > RelEqual && relation <= RelLess) {
      int farColumn, farRow;
      HatchEnd(context, relation, t, r, scale, farColumn, farRow);
      SetWriteMode(XORPut);
      Line(GetX(), GetY(), farColumn, farRow);
      SetWriteMode(CopyPut);
    }
    penUp = undefined;
    previousRise = rise;
    previousColumn = column;
  }
}
