// A seam in the palette read, for the tests: LoadPalette with a call between
// the test for the file and its read, where a test changes the file under it.
// The program itself calls LoadPalette (settings.h).
#pragma once

#include <functional>
#include <string>

#include "app/settings.h"

// betweenTestAndRead gets the file's path once the file was found and before it is read.
PaletteResult LoadPaletteWithSeam(const std::string& dir, MenuPalette& palette, uint8_t& axisColor,
                                  uint8_t& backgroundColor,
                                  const std::function<void(const std::string& path)>& betweenTestAndRead);
