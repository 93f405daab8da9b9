// The shell's settings: axis settings, program settings, defaults and the
// palette file.
#pragma once

#include <cstdint>
#include <string>

#include "ui/menu.h"

struct AxisSettings {
  double XMin = -10;
  double XMax = 10;
  double YMin = -10;
  double YMax = 10;
  double ZMin = -10;
  double ZMax = 10;
  double XIntervals = 1;
  double YIntervals = 1;
  double ZIntervals = 1;
  double SampleInterval = 0.5;
  double StartAngle = 0;
  double EndAngle = 6.283185307;
  uint8_t Is3D = 0;
  uint8_t DotsOn = 1;
  uint8_t Radians = 1;
};

constexpr uint8_t SmartConnect = 0;
constexpr uint8_t LineConnect = 1;
constexpr uint8_t PlotPoints = 2;

struct ProgramSettings {
  MenuPalette Palette;
  AxisSettings Axis;
  int16_t GraphDriver = 9;
  int16_t LastCommand = 0;
  uint8_t BackgroundColor = 1;
  uint8_t DefaultGraphColor = 15;
  uint8_t GraphStyle = 0;
  uint8_t GraphColor = 15;
  uint8_t AxisColor = 15;
  uint8_t EntryChanged = 0;
  uint8_t AxisChanged = 0;
  uint8_t DimensionsToggled = 0;
  uint8_t DotsToggled = 0;
  std::string Equation;  // upper case, no blanks, at most 255 characters
};
