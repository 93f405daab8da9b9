// World-to-screen mapping: the flat 2-D mapping, the oblique 3-D projection and
// the integer limits every computed pixel goes through.
#pragma once

#include <cstdint>

#include "plot/axis_settings.h"

// Computed pixel coordinates are limited to this before rounding, so that a
// value far outside the window still yields a line in the right direction.
constexpr double CoordinateLimit = 10000;

// The graph window as the plotters see it: column 0 is its left edge, row 0
// its top edge, and both run up to Width and Height inclusive.
struct PlotFrame {
  int16_t Width = 0;
  int16_t Height = 0;
};

// What one plot owns: its own copy of the axis settings and the graph window.
struct PlotContext {
  AxisSettings Axis;
  int16_t Left = 0;
  int16_t Top = 0;
  int16_t Right = 0;
  int16_t Bottom = 0;
  // A person sees the screen while the plot draws (asked once, when it starts).
  bool Watched = true;

  PlotFrame Frame() const;
};

// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3), as a Real.
double Round(double value);
// Limits to -limit .. limit; a value without meaning (NaN) counts as beyond the top.
double Limit(double value, double limit);
// Limit to CoordinateLimit, then Round: the pixel of a computed coordinate.
int16_t LimitedPixel(double value);
// Rounds and converts a Real of any size to an int, limited to -limit .. limit.
int RoundToInt(double value, int limit);

// ((x - XMin) / (XMax - XMin)) * Width.
double ColumnOf(const AxisSettings& axis, PlotFrame frame, double x);
// Height - ((y - YMin) / (YMax - YMin)) * Height: counted from the top.
double RowOf(const AxisSettings& axis, PlotFrame frame, double y);
// ((y - YMin) / (YMax - YMin)) * Height: the height above the bottom edge.
double RiseOf(const AxisSettings& axis, PlotFrame frame, double y);
// Pixels per X interval along the oblique X axis, fitted to the window.
double ObliqueXScale(const AxisSettings& axis, PlotFrame frame);
// The 2-D pixel of the world point (x, y), each coordinate limited before rounding.
void FlatPixel(const PlotContext& context, double x, double y, int& column, int& row);
// The oblique projection of (x, y, z): positive x moves down and to the left.
void Project3D(const AxisSettings& axis, PlotFrame frame, double x, double y, double z, double scale,
               int16_t& column, int16_t& row);
// A range the mapping can divide by: finite and not empty.
bool RangeUsable(double min, double max);
