// The command codes. Every item of the menu tree carries one; the menu runner
// returns one, and the dispatcher and the main loop act on it. The toolkit
// knows none of them: what it must know (the code of a closed window, the
// item whose leaving is reported) the tree tells it as data.
#pragma once

#include <cstdint>

enum class Command : int16_t {
  None = 0,
  // The bar, left to right; each of these opens a pull-down, Graph, Enter
  // Equation and Exit excepted.
  DeskMenu = 1,
  GraphOptionsMenu = 13,
  Graph = 18,
  EnterEquation = 17,
  AxisInfo = 19,  // also returned when its pull-down is left without a choice
  MiscMenu = 35,
  HardwareMenu = 50,
  Exit = 55,
  // Desk and its help topics.
  HelpMenu = 2,
  HelpDesktop = 3,
  HelpGraphOptions = 4,
  HelpGraph = 5,
  HelpEnterEquation = 6,
  HelpAxisData = 7,
  HelpMisc = 8,
  HelpHardware = 9,
  About = 10,
  DefaultSettings = 12,
  // Graph Options.
  SmartConnecting = 14,
  LineConnecting = 15,
  PlotPoints = 16,
  // Axis Info.
  XAxisMenu = 20,
  XMin = 21,
  XMax = 22,
  XIntervals = 23,
  YAxisMenu = 24,
  YMin = 25,
  YMax = 26,
  YIntervals = 27,
  ZAxisMenu = 28,
  ZMin = 29,
  ZMax = 30,
  ZIntervals = 31,
  Dots = 32,
  Dimensions = 33,
  SampleInterval = 34,
  // Misc. and the pull-downs of its colour lists.
  ClearGraph = 36,
  GraphColourMenu = 37,
  AxisColourMenu = 38,
  StatusTextColourMenu = 39,
  StatusBackgroundColourMenu = 40,
  MenuBackgroundColourMenu = 41,
  MenuTextColourMenu = 42,
  MenuHighlightColourMenu = 43,
  MenuHighlight2ColourMenu = 44,
  MenuColoursMenu = 45,
  BackgroundColourMenu = 46,
  SaveMenuPalette = 47,
  AngleUnit = 48,
  FunctionList = 49,
  Brainstorm = 54,
  // Hardware.
  Vga = 51,
  Ega = 52,
  Cga = 53,
};

// The number an item carries.
constexpr int16_t CodeOf(Command command) { return static_cast<int16_t>(command); }

// The first and last help topic.
constexpr Command FirstHelpTopic = Command::HelpDesktop;
constexpr Command LastHelpTopic = Command::HelpHardware;

// Bases of the nine colour lists: the colour of a choice is its code minus the base.
constexpr int GraphColourBase = 56;
constexpr int BackgroundColourBase = 72;
constexpr int MenuTextColourBase = 88;
constexpr int MenuBackgroundColourBase = 104;
constexpr int MenuHighlightColourBase = 120;
constexpr int MenuHighlight2ColourBase = 136;
constexpr int StatusTextColourBase = 153;
constexpr int StatusBackgroundColourBase = 171;
constexpr int AxisColourBase = 187;
