// Y=f(X) and X=f(Y): one sample per pixel column or row, the three graph
// styles, the asymptote break and the hatching of inequalities.
#include <string_view>

#include "expr/expr.h"
#include "core/graph.h"
#include "plot/plot.h"
#include "plot/plotters.h"
#include "plot/progress_line.h"

namespace {

// Y=f(X) walks the pixel columns left to right, X=f(Y) the rows bottom to top.
enum class Sweep { Columns, Rows };

// XOR line from the sample just drawn (the current point) over the chosen side.
void HatchFromPoint(Relation relation, bool is3D, Sweep sweep) {
  // A relation that is neither greater nor less draws no hatching. The caller must have set XORPut
  // and left the current point on the sample, as GetX and GetY are the only source of its
  // position.
  const bool greater = GreaterRelation(relation);
  if (!greater && !LessRelation(relation)) return;
  const int cx = GetX();
  const int cy = GetY();
  if (sweep == Sweep::Columns) {
    if (!is3D) {
      // Starting one pixel off the sample keeps XOR from altering the curve's own pixel; the far
      // end lies one pixel past the window edge.
      greater ? Line(cx, cy - 1, cx, -1) : Line(cx, cy + 1, cx, GetMaxY() + 1);
    } else {
      greater ? Line(cx, cy, cx + 500, cy) : Line(cx, cy, cx - 500, cy);
    }
  } else {
    if (!is3D) {
      greater ? Line(cx + 1, cy, GetMaxX() + 1, cy) : Line(cx - 1, cy, -1, cy);
    } else {
      greater ? Line(cx - 1, cy - 1, cx - 500, cy + 500) : Line(cx + 1, cy + 1, cx + 500, cy - 500);
    }
  }
}

// Each pass turns n into a world value v, evaluates the equation for the other coordinate w, maps
// both to a pixel, then joins that pixel to the previous one. penUp carries a gap from one sample
// to the next.
void PlotCartesian(const PlotContext& context, int color, std::string_view equation, uint8_t style,
                   Sweep sweep) {
  const AxisSettings& a = context.Axis;
  const PlotFrame frame = context.Frame();
  const bool is3D = a.Is3D;
  const bool columns = sweep == Sweep::Columns;
  const double scale = is3D ? ObliqueXScale(a, frame) : 0;
  bool penUp = true;
  SetWriteMode(XORPut);
  const Relation relation = RelationOf(equation);
  // The equation is converted once; each sample substitutes its value into a fresh copy, so the
  // postfix form keeps its variable.
  const ExprText postfix(ToPostfix(RightSide(equation)));
  const int samples = columns ? frame.Width : frame.Height;
  const double lo = columns ? a.XMin : a.YMin;
  const double hi = columns ? a.XMax : a.YMax;
  const double step = (hi - lo) / (samples - 1);
  const std::string_view name = columns ? "X" : "Y";
  const ProgressLine progress =
      StartProgressLine(context, columns ? ProgressKind::Column : ProgressKind::Row, color);
  const int maxX = GetMaxX();
  const int maxY = GetMaxY();
  int previousTested = 0;
  int previousColumn = 0;
  // Both edges are sampled: a width of 600 gives 601 passes.
  for (int n = 0; n <= samples; ++n) {
    if (PlotCancelled()) {
      ClearCursor(progress, n);
      return;
    }
    // Computed from n rather than summed, so rounding errors don't build up: with -10 .. 10 and
    // 600 samples, n = 300 gives 0.
    const double v = (static_cast<double>(n) / samples) * (hi - lo) + lo;
    ExprText text = postfix;
    SubstituteVariable(name, text, v);
    bool undefined = false;
    const double w = EvaluateSample(text, undefined, style, penUp, step);
    int16_t column, row;
    int parity;
    if (columns) {
      column = static_cast<int16_t>(n);
      row = LimitedPixel(RowOf(a, frame, w));
      parity = n;
      ColumnCursor(progress, n);
    } else {
      column = LimitedPixel(ColumnOf(a, frame, w));
      row = static_cast<int16_t>(frame.Height - n);
      parity = frame.Height - n;
      RowCursor(progress, n);
    }
    // With a strict relation the odd samples are drawn in colour 0, which leaves a broken boundary
    // line.
    SetColor(!StrictRelation(relation) || parity % 2 == 0 ? color : 0);
    SetWriteMode(CopyPut);
    if (is3D) {
      // This replaces the flat column and row with the projection of the point in the plane z = 0.
      columns ? Project3D(a, frame, v, w, 0, scale, column, row) : Project3D(a, frame, w, v, 0, scale, column, row);
    }
    // X=f(Y) tests the height above the bottom edge, Y=f(X) the row.
    const int tested = columns ? row : frame.Height - row;
    const bool jump = style == SmartConnect &&
                      (CrossesScreen(previousTested, tested, maxY) || CrossesScreen(previousColumn, column, maxX));
    if (n == 0) penUp = true;
    if (jump) {
      SetLineStyle(DashedLn, 3, NormWidth);
      // Y=f(X) marks the asymptote and breaks the curve; X=f(Y) only dashes the segment.
      if (columns) {
        // The mark is a vertical line in 2-D and a horizontal one in 3-D. Setting undefined then
        // skips LineTo and the hatching, and lifts the pen for the next sample.
        is3D ? Line(0, row, maxX, row) : Line(n, 0, n, maxY);
        undefined = true;
      }
    }
    if ((penUp && !undefined) || style == PlotPoints) {
      MoveTo(column, row);
      PutPixel(column, row, color);
    } else if (!undefined) {
      // The segment starts at the current point, so nothing drawn since the previous sample may
      // have moved it.
      LineTo(column, row);
    }
    if (jump) SetLineStyle(SolidLn, 0, NormWidth);
    // The hatching and the next pass's progress cursor both rely on XOR, while the curve itself is
    // drawn with CopyPut.
    SetWriteMode(XORPut);
    if (!undefined && parity % 2 == 0) HatchFromPoint(relation, is3D, sweep);
    penUp = undefined;
    previousTested = tested;
    previousColumn = column;
  }
}

}  // namespace

void PlotYOfX(const PlotContext& context, int color, std::string_view equation, uint8_t style) {
  PlotCartesian(context, color, equation, style, Sweep::Columns);
}

void PlotXOfY(const PlotContext& context, int color, std::string_view equation, uint8_t style) {
  PlotCartesian(context, color, equation, style, Sweep::Rows);
}
