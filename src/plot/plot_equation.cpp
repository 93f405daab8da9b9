// The plot dispatcher and the colour of the next curve.
#include <string>
#include <string_view>

#include "expr/expr.h"
#include "core/graph.h"
#include "core/input.h"
#include "plot/mapping.h"
#include "plot/plot.h"
#include "plot/plotters.h"

namespace {

// The plot needs a value from every division its mapping makes.
bool MappingUsable(const PlotContext& context, EquationKind kind) {
  // A surface needs a usable Z range and X intervals even when Is3D is off; a flat curve is judged
  // on X and Y alone, so a bad Z range does not stop it.
  const AxisSettings& a = context.Axis;
  const PlotFrame frame = context.Frame();
  if (frame.Width < 1 || frame.Height < 1) return false;
  if (!RangeUsable(a.XMin, a.XMax) || !RangeUsable(a.YMin, a.YMax)) return false;
  if (a.Is3D || kind == EquationKind::Surface) return RangeUsable(a.ZMin, a.ZMax) && a.XIntervals != 0;
  return true;
}

}  // namespace

// Cycles through 1 to maxColor, leaving out 0: with maxColor 15 and background 0, 14 gives 15, and
// 15 wraps to 0, which becomes 1. The cap matters only for maxColor 0, where that 1 must fall back
// to 0.
uint8_t AdvanceGraphColor(uint8_t graphColor, uint8_t backgroundColor, int maxColor) {
  int c = (graphColor + 1) % (maxColor + 1);
  if (c == 0) c = 1;
  if (c > maxColor) c = maxColor;
  return DrawableGraphColor(c, backgroundColor, maxColor);
}

// With maxColor 15, a colour 15 equal to the background moves on to 16 % 15 = 1. At maxColor 1 or
// below the colour comes back as given, even if it is the background.
uint8_t DrawableGraphColor(int color, uint8_t backgroundColor, int maxColor) {
  // Steps mod maxColor, so the loop never yields maxColor: from maxColor - 1 it wraps to 0 and on to 1.
  if (maxColor > 1) {
    while (color == backgroundColor || color == 0) color = (color + 1) % maxColor;
  }
  return static_cast<uint8_t>(color);
}

void PlotEquation(const AxisSettings& axis, int left, int top, int right, int bottom, int color,
                  std::string_view equation, uint8_t style, double startAngle, double endAngle) {
  PlotContext context;
  context.Axis = axis;
  context.Left = static_cast<int16_t>(left);
  context.Top = static_cast<int16_t>(top);
  context.Right = static_cast<int16_t>(right);
  context.Bottom = static_cast<int16_t>(bottom);
  context.Watched = ScreenWatched();
  // The encoding below changes this copy, not the caller's text; KindOf and the plotters read the
  // encoded form.
  std::string copy(equation);
  while (!copy.empty() && copy.front() == ' ') copy.erase(copy.begin());
  SetViewPort(left, top, right, bottom, true);
  EncodeFunctionNames(copy);
  MouseHideCursor();
  const EquationKind kind = KindOf(copy);
  if (MappingUsable(context, kind)) {
    switch (kind) {
      case EquationKind::YOfX:
        PlotYOfX(context, color, copy, style);
        break;
      case EquationKind::XOfY:
        PlotXOfY(context, color, copy, style);
        break;
      case EquationKind::Polar:
        PlotPolar(context, startAngle, endAngle, color, copy, style);
        break;
      case EquationKind::Surface:
        PlotSurface(context, color, copy, style);
        break;
      case EquationKind::None:
        break;
    }
  }
  // Reached on every path, also after an unusable mapping or a plotter that returned early on a
  // cancel, so the viewport, write mode and mouse cursor are put back here and not in the
  // plotters.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  SetWriteMode(CopyPut);
  MouseShowCursor();
}
