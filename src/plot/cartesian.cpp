// Y=f(X) and X=f(Y): one sample per pixel column or row, the three graph
// styles, the asymptote break and the hatching of inequalities.
#include <string_view>

#include "expr/expr.h"
#include "core/graph.h"
#include "core/input.h"
#include "plot/plot.h"
#include "plot/plotters.h"

namespace {

// Y=f(X) walks the pixel columns left to right, X=f(Y) the rows bottom to top.
enum class Sweep { Columns, Rows };

// XOR line from the sample just drawn (the current point) over the chosen side.
void HatchFromPoint(uint8_t relation, bool is3D, Sweep sweep) {
  const bool greater = GreaterRelation(relation);
  if (!greater && !LessRelation(relation)) return;
  const int cx = GetX();
  const int cy = GetY();
  if (sweep == Sweep::Columns) {
    if (!is3D) {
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

// Removes the progress lines that are visible when sample n is about to start.
void ClearCursor(int n, int color, Sweep sweep, int height) {
  if (n == 0) return;
  SetColor(color);
  SetWriteMode(XORPut);
  if (!ScreenWatched()) return;
  if (sweep == Sweep::Columns) {
    Line(n, 0, n, GetMaxY());
  } else {
    Line(0, height - n, GetMaxX(), height - n);
  }
}

void PlotCartesian(const PlotContext& context, int color, std::string_view equation, uint8_t style,
                   Sweep sweep) {
  const AxisSettings& a = context.Axis;
  const PlotFrame frame = context.Frame();
  const bool is3D = a.Is3D != 0;
  const bool columns = sweep == Sweep::Columns;
  const double scale = is3D ? ObliqueXScale(a, frame) : 0;
  bool penUp = true;
  SetWriteMode(XORPut);
  const uint8_t relation = RelationOf(equation);
  const ExprText postfix(ToPostfix(RightSide(equation)));
  const int samples = columns ? frame.Width : frame.Height;
  const double lo = columns ? a.XMin : a.YMin;
  const double hi = columns ? a.XMax : a.YMax;
  const double step = (hi - lo) / (samples - 1);
  const std::string_view name = columns ? "X" : "Y";
  const int maxX = GetMaxX();
  const int maxY = GetMaxY();
  int previousTested = 0;
  int previousColumn = 0;
  for (int n = 0; n <= samples; ++n) {
    if (PlotCancelled()) {
      if (!is3D) ClearCursor(n, color, sweep, frame.Height);
      return;
    }
    const double v = (static_cast<double>(n) / samples) * (hi - lo) + lo;
    ExprText text = postfix;
    SubstituteVariable(name, text, v);
    bool undefined = false;
    const double w = EvaluatePostfix(text, undefined, style, penUp, step);
    int16_t column, row;
    int parity;
    if (columns) {
      column = static_cast<int16_t>(n);
      row = LimitedPixel(RowOf(a, frame, w));
      parity = n;
      if (!is3D) ColumnCursor(n, color);
    } else {
      column = LimitedPixel(ColumnOf(a, frame, w));
      row = static_cast<int16_t>(frame.Height - n);
      parity = frame.Height - n;
      if (!is3D) RowCursor(n, frame.Height, color);
    }
    SetColor(!StrictRelation(relation) || parity % 2 == 0 ? color : 0);
    SetWriteMode(CopyPut);
    if (is3D) {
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
        is3D ? Line(0, row, maxX, row) : Line(n, 0, n, maxY);
        undefined = true;
      }
    }
    if ((penUp && !undefined) || style == PlotPoints) {
      MoveTo(column, row);
      PutPixel(column, row, color);
    } else if (!undefined) {
      LineTo(column, row);
    }
    if (jump) SetLineStyle(SolidLn, 0, NormWidth);
    SetWriteMode(XORPut);
    if (!undefined && parity % 2 == 0) HatchFromPoint(relation, is3D, sweep);
    penUp = undefined;
    previousTested = tested;
    previousColumn = column;
  }
}

}  // namespace

// The line moves one column ahead of the sample. It is never drawn over column
// 0, so clearing it can never flip the first sample's point away.
void ColumnCursor(int i, int color) {
  // Erased at the next sample, before anything else touches its column: on a
  // screen nobody watches it would leave no trace.
  SetColor(color);
  if (!ScreenWatched()) return MarkDrawn();
  Line(i + 1, 0, i + 1, GetMaxY());
  if (i > 0) Line(i, 0, i, GetMaxY());
}

void RowCursor(int j, int height, int color) {
  SetColor(color);
  if (!ScreenWatched()) return MarkDrawn();
  Line(0, height - (j + 1), GetMaxX(), height - (j + 1));
  if (j > 0) Line(0, height - j, GetMaxX(), height - j);
}

void PlotYOfX(const PlotContext& context, int color, std::string_view equation, uint8_t style) {
  PlotCartesian(context, color, equation, style, Sweep::Columns);
}

void PlotXOfY(const PlotContext& context, int color, std::string_view equation, uint8_t style) {
  PlotCartesian(context, color, equation, style, Sweep::Rows);
}
