// Plotting: the plot dispatcher, the cancel test and the axes.
#pragma once

#include <cstdint>
#include <string_view>

#include "plot/axis_settings.h"

// Plots one equation into the window (left, top, right, bottom) in screen pixels.
void PlotEquation(const AxisSettings& axis, int left, int top, int right, int bottom, int color,
                  std::string_view equation, uint8_t style, double startAngle, double endAngle);
// Esc waiting or the right button alone.
bool PlotCancelled();
// A key is waiting or the left or right button alone is down.
bool InputWaiting();
// The colour after graphColor that is neither 0 nor the background (maxColor: GetMaxColor).
uint8_t AdvanceGraphColor(uint8_t graphColor, uint8_t backgroundColor, int maxColor);
// The colour itself when it is neither 0 nor the background, else the next
// that is; a two-colour screen (maxColor 1) keeps it.
uint8_t DrawableGraphColor(int color, uint8_t backgroundColor, int maxColor);
// Draws the axes, ticks and dot grid into the window; clears nothing.
void DrawAxes(const AxisSettings& settings, int left, int top, int right, int bottom, int axisColour,
              int dotColour);
