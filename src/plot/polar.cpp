// R=f(T): one sample per whole degree, the flashing radius and radial hatching.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "expr/expr.h"
#include "core/graph.h"
#include "plot/plot.h"
#include "plot/plotters.h"
#include "plot/progress_line.h"

namespace {

// The degree counter is 16 bits wide.
constexpr int MaxDegree = 32767;
// A column jump beyond this starts a new segment in smart style.
constexpr int PolarJumpColumns = 1500;

// Far end of the radial hatch line at angle t for a sample of radius r.
void HatchEnd(const PlotContext& context, Relation relation, double t, double r, double scale, int& column,
              int& row) {
  // A flat hatch line ends at a fixed distance from the origin whatever r is: with an X range of
  // 20 and a Y range of 10 that is 30, negated for "<" and "<=". In 3-D the X range is added to or
  // taken from r instead, so r = 3 gives 23 or -17. Relation::Equal would count as "less", so the
  // caller must filter it out.
  const AxisSettings& a = context.Axis;
  const double sign = GreaterRelation(relation) ? 1 : -1;
  if (!a.Is3D) {
    const double reach = sign * PolarReach(a);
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

void PlotPolar(const PlotContext& context, double startAngle, double endAngle, int color,
               std::string_view equation, uint8_t style) {
  const AxisSettings& a = context.Axis;
  const PlotFrame frame = context.Frame();
  const bool is3D = a.Is3D;
  const double scale = is3D ? ObliqueXScale(a, frame) : 0;
  bool penUp = true;
  SetWriteMode(CopyPut);
  const Relation relation = RelationOf(equation);
  // Converted once per plot; each sample substitutes T in its own copy, so the variable is still
  // there for the next degree.
  const ExprText postfix(ToPostfix(RightSide(equation)));
  SetColor(color);
  const ProgressLine progress = StartProgressLine(context, ProgressKind::Radius, color);
  int previousRise = 0;
  int previousColumn = 0;
  // From here on both angles are radians, whichever unit was passed. DegreeOf turns them back into
  // whole degrees for the loop: 360 becomes 2 * Pi and then 360 again. An end below the start
  // draws nothing.
  if (!a.Radians) {
    startAngle = (startAngle * Pi) / 180;
    endAngle = (endAngle * Pi) / 180;
  }
  const int first = DegreeOf(startAngle);
  const int last = DegreeOf(endAngle);
  // World height of one pixel row, handed to the evaluator: a Y range of 10 on 101 rows gives 0.1.
  const double step = (a.YMax - a.YMin) / (frame.Height - 1);
  const int maxX = GetMaxX();
  const int maxY = GetMaxY();
  for (int degree = first; degree <= last; ++degree) {
    if (PlotCancelled()) return;
    const double t = (degree * Pi) / 180;
    ExprText text = postfix;
    SubstituteVariable("T", text, t);
    bool undefined = false;
    const double r = EvaluateSample(text, undefined, style, penUp, step);
    int column = LimitedPixel(ColumnOf(a, frame, r * std::cos(t)));
    int rise = LimitedPixel(RiseOf(a, frame, r * std::sin(t)));
    RadiusCursor(progress, context, t);
    if (style == SmartConnect && std::abs(GetX() - column) > PolarJumpColumns) penUp = true;
    // The first sample has no predecessor, so it must set the pen instead of drawing a line from
    // wherever the pen was left.
    if (degree == first) penUp = true;
    if (is3D) {
      int16_t c, projectedRow;
      Project3D(a, frame, r * std::cos(t), r * std::sin(t), 0, scale, c, projectedRow);
      column = c;
      // Stored as a height above the bottom, so that the shared subtraction below gives
      // projectedRow back.
      rise = frame.Height - projectedRow;
    }
    if (style == SmartConnect &&
        (CrossesScreen(previousColumn, column, maxX) || CrossesScreen(previousRise, rise, maxY))) {
      // Treating the sample as undefined drops both its connector and its hatch line, and makes
      // the next defined sample start a new segment.
      undefined = true;
    }
    const int row = frame.Height - rise;
    // For ">" and "<" only odd degrees draw: the boundary shows in two-degree pieces.
    const bool visible = !StrictRelation(relation) || degree % 2 != 0;
    if ((penUp && !undefined) || style == PlotPoints) {
      if (visible) PutPixel(column, row, color);
      // The pen moves even when the point itself is skipped, so the next connector starts at this
      // sample.
      MoveTo(column, row);
    } else if (!undefined && visible) {
      LineTo(column, row);
    }
    if (!undefined && relation != Relation::Equal) {
      int farColumn, farRow;
      HatchEnd(context, relation, t, r, scale, farColumn, farRow);
      // Hatching is exclusive-or and starts at the pen; CopyPut must return before the next
      // boundary piece is drawn.
      SetWriteMode(XORPut);
      Line(GetX(), GetY(), farColumn, farRow);
      SetWriteMode(CopyPut);
    }
    // After a gap at degree 90, degree 91 only sets a point and 92 is the first to be joined by a
    // line. A lift caused by a jump or step ends here too.
    penUp = undefined;
    previousRise = rise;
    previousColumn = column;
  }
}
