// The four plotters that PlotEquation dispatches to, and their progress lines.
// Each draws into the window of its PlotContext, whose viewport is already set.
#pragma once

#include <cstdint>
#include <string_view>

#include "expr/expr.h"
#include "plot/mapping.h"

// Samples on one grid line of a surface.
constexpr int MaxSurfaceColumns = 640;

// Y as a function of X, one sample per pixel column.
void PlotYOfX(const PlotContext& context, int color, std::string_view equation, uint8_t style);
// X as a function of Y, one sample per pixel row, bottom to top.
void PlotXOfY(const PlotContext& context, int color, std::string_view equation, uint8_t style);
// R as a function of T over whole degrees from startAngle to endAngle.
void PlotPolar(const PlotContext& context, double startAngle, double endAngle, int color,
               std::string_view equation, uint8_t style);
// Z as a function of X and Y, cells drawn back to front.
void PlotSurface(const PlotContext& context, int color, std::string_view equation, uint8_t style);

// XOR progress line of PlotYOfX after sample i, at column i + 1; the one at column i goes.
void ColumnCursor(int i, int color);
// XOR progress line of PlotXOfY after sample j, one row above it; the one at its row goes.
void RowCursor(int j, int height, int color);
// The flashing radius of PlotPolar at angle t (radians), shown for 10 ms.
void RadiusCursor(const PlotContext& context, double t, int color);
// Samples per grid line of a surface: 0 when the interval walks away from the
// range (nothing is drawn), -1 for an interval of 0 or more than its rows hold.
int SurfaceLineSamples(const AxisSettings& axis);

// ">" and "<": the boundary is drawn broken.
inline bool StrictRelation(uint8_t relation) { return relation == RelGreater || relation == RelLess; }
// ">=" and ">": the region above (or outside) the boundary.
inline bool GreaterRelation(uint8_t relation) { return relation == RelGreaterEqual || relation == RelGreater; }
// "<=" and "<".
inline bool LessRelation(uint8_t relation) { return relation == RelLessEqual || relation == RelLess; }
// From beyond one edge of the screen to beyond the opposite one.
inline bool CrossesScreen(int previous, int current, int max) {
  return (previous < 0 && current > max) || (previous > max && current < 0);
}
