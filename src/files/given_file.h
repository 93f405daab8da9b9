// A file as a recorded session found it when it started. A replay is handed
// it, so that it reads the same content wherever it runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The palette files: the graphics driver's name (GetDriverName) followed by
// ".PAL", eight bytes each (the six menu colours, the axis colour, the background).
constexpr const char* PaletteFileNames[] = {"EGAVGA.PAL", "CGA.PAL"};
constexpr size_t PaletteFileSize = 8;

struct GivenFile {
  enum class Found : uint8_t { Missing, Unreadable, Read };
  std::string Name;  // as the program names it: "EGAVGA.PAL"
  Found State = Found::Missing;
  std::string Bytes;  // the whole content when Read
};
