// The axis settings a plot is drawn from, and the three graph styles. They
// belong to the plotter; the shell keeps one set in its program settings.
#pragma once

#include <cstdint>

// π for every angle: the polar plot's degrees and the change of angle unit.
constexpr double Pi = 3.14159265358979;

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
  bool Is3D = false;
  bool DotsOn = true;
  bool Radians = true;
};

// Graph styles: how the samples of a curve are joined.
constexpr uint8_t SmartConnect = 0;
constexpr uint8_t LineConnect = 1;
constexpr uint8_t PlotPoints = 2;
