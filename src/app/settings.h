// The shell's settings: program settings (the axis settings among them),
// defaults and the palette file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/given_file.h"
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
  bool EntryChanged = false;
  bool AxisChanged = false;
  bool DimensionsToggled = false;
  bool DotsToggled = false;
  std::string Equation;  // upper case, no blanks, at most 255 characters
  // The equations graphed since the graph window was last cleared, oldest first
  // (what the page's link of the screen holds).
  std::vector<std::string> Curves;
  // Palette files as a recorded session found them when it started, read in
  // place of the directory's until the program saves that file (LoadRunPalette).
  std::vector<GivenFile> GivenPalettes;
  // A replay of a stranger's record writes no palette file: a save is kept as
  // a given file for the rest of the run instead.
  bool PaletteSavesInMemory = false;
};

// What became of a palette file read or write. Message is a marked status-bar
// text telling of a failure; it is empty when all went well or no file was there.
struct PaletteResult {
  bool Ok = true;
  std::string Message;
};

// What SetDefaults gives: the axis settings, the changed flag, the equation
// and the colours.
struct SettingDefaults {
  AxisSettings Axis;
  bool EntryChanged = false;
  std::string Equation;
  uint8_t BackgroundColor = 1;
  uint8_t DefaultGraphColor = 15;
  uint8_t AxisColor = 15;
  uint8_t GraphStyle = SmartConnect;
};

// The defaults of the axis settings, the equation and the colours; needs the
// graphics screen, since the default graph colour is GetMaxColor.
SettingDefaults SetDefaults();
// Stores the defaults into the settings; GraphColor is the caller's to set.
void ApplyDefaults(ProgramSettings& settings, const SettingDefaults& defaults);
// The colours used when there is no palette file, for a two- or sixteen-colour screen.
void SetPaletteDefaults(MenuPalette& palette, uint8_t& axisColor, uint8_t& backgroundColor,
                        bool twoColour);
// The palette file of the driver in use: GetDriverName followed by ".PAL".
std::string PaletteFileName();
// Reads the palette file of the running driver from dir ("" is the current
// directory). No file gives the screen's defaults; a file that cannot be read in
// full, or is not a regular file (a FIFO, a device, a directory), keeps the
// colours passed in and says so in the result. It never waits on the file.
PaletteResult LoadPalette(const std::string& dir, MenuPalette& palette, uint8_t& axisColor,
                          uint8_t& backgroundColor);
// The named palette file of dir as it is now: missing, unreadable (not a
// regular file, or not eight bytes long), or read.
GivenFile FindPaletteFile(const std::string& dir, const std::string& name);
// The palette of the running driver for this run: the given file of its name
// when the settings hold one, else LoadPalette of the current directory; into
// the settings' Palette, AxisColor and BackgroundColor.
PaletteResult LoadRunPalette(ProgramSettings& settings);
// SavePalette into the current directory; once saved, the directory's file is
// the one the run reads, and a given file of that name is forgotten.
PaletteResult SaveRunPalette(ProgramSettings& settings, const MenuPalette& colors);
// Writes the eight bytes to the palette file of the running driver in dir. The
// file is replaced whole or not at all (WriteFileSafely): a failed save keeps
// the old file; a link is written through; a FIFO, a device or a directory of
// that name is refused.
PaletteResult SavePalette(const std::string& dir, const MenuPalette& colors, uint8_t axisColor,
                          uint8_t backgroundColor);
// The named file can be opened for reading (without waiting on a FIFO).
bool FileExists(const std::string& name);
