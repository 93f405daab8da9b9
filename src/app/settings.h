// The shell's settings: program settings (the axis settings among them),
// defaults and the palette file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "plot/axis_settings.h"
#include "ui/menu.h"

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

// What became of a palette file read or write. Message is a marked status-bar
// text telling of a failure; it is empty when all went well or no file was there.
struct PaletteResult {
  bool Ok = true;
  std::string Message;
};

// Writes the defaults of the axis settings, the equation and the colours;
// needs the graphics screen, since the default graph colour is GetMaxColor.
void SetDefaults(AxisSettings& axis, uint8_t& changed, std::string& equation,
                 uint8_t& backgroundColor, uint8_t& defaultGraphColor, uint8_t& axisColor,
                 uint8_t& graphStyle);
// The colours used when there is no palette file, for a two- or sixteen-colour screen.
void SetPaletteDefaults(MenuPalette& palette, uint8_t& axisColor, uint8_t& backgroundColor,
                        bool twoColour);
// The palette file of the driver in use: GetDriverName followed by ".PAL".
std::string PaletteFileName();
// Reads the palette file of the running driver from dir ("" is the current
// directory). No file gives the screen's defaults; a file that cannot be read in
// full keeps the colours passed in and says so in the result.
PaletteResult LoadPalette(const std::string& dir, MenuPalette& palette, uint8_t& axisColor,
                          uint8_t& backgroundColor);
// The same, calling betweenTestAndRead with the file's path once the file was
// found and before it is read: lets a test take the file away in between.
PaletteResult LoadPalette(const std::string& dir, MenuPalette& palette, uint8_t& axisColor,
                          uint8_t& backgroundColor,
                          const std::function<void(const std::string& path)>& betweenTestAndRead);
// Writes the eight bytes to the palette file of the running driver in dir. The
// file is replaced whole or not at all: a failed save keeps the old file.
PaletteResult SavePalette(const std::string& dir, const MenuPalette& colors, uint8_t axisColor,
                          uint8_t backgroundColor);
// The named file can be opened for reading.
bool FileExists(const std::string& name);
// Stores the six colours, given in this order, as palette bytes 1, 0, 2, 3, 4, 5.
void SetPaletteBytes(MenuPalette& palette, uint8_t menuText, uint8_t menuBackground,
                     uint8_t highlight, uint8_t highlight2, uint8_t statusText,
                     uint8_t statusBackground);
