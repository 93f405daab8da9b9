// The four plotters that PlotEquation dispatches to; their progress lines are progress_line.h's.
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

// Samples per grid line of a surface: 0 when the interval walks away from the
// range (nothing is drawn), -1 for an interval of 0 or more than its rows hold.
int SurfaceLineSamples(const AxisSettings& axis);

// Evaluates one sample (EvaluatePostfix); in smart style a step of INT or
// ROUND lifts the pen, so no connector is drawn across it.
inline double EvaluateSample(const ExprText& text, bool& undefined, uint8_t style, bool& penUp, double step) {
  bool stepped = false;
  const double value = EvaluatePostfix(text, undefined, stepped, step);
  if (stepped && style == SmartConnect) penUp = true;
  return value;
}
// R' of a polar plot: at least the window's diagonal in world units.
inline double PolarReach(const AxisSettings& a) { return (a.XMax - a.XMin) + a.YMax - a.YMin; }

// ">" and "<": the boundary is drawn broken.
inline bool StrictRelation(Relation relation) {
  return relation == Relation::Greater || relation == Relation::Less;
}
// ">=" and ">": the region above (or outside) the boundary.
inline bool GreaterRelation(Relation relation) {
  return relation == Relation::GreaterEqual || relation == Relation::Greater;
}
// "<=" and "<".
inline bool LessRelation(Relation relation) {
  return relation == Relation::LessEqual || relation == Relation::Less;
}
// From beyond one edge of the screen to beyond the opposite one.
inline bool CrossesScreen(int previous, int current, int max) {
  return (previous < 0 && current > max) || (previous > max && current < 0);
}
