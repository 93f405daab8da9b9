// PNG files of the screen, written for screenshots (the tests read them back
// with tests/support/png_reader.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/safe_file.h"

// Writes width x height pixels of 0x00RRGGBB as a PNG: with a 4-bit palette
// when they hold 16 colours or fewer, else as 8-bit RGB. The file goes through
// WriteFileSafely (safe_file.h): a reader never sees half a picture, a link is
// written through, a FIFO or device written directly, "-" is standard output.
// On failure returns false and says why in error. With SpecialTargets::Refuse
// only a regular file (or none) is replaced.
bool WritePng(const std::string& path, const uint32_t* rgb, int width, int height, std::string& error,
              SpecialTargets targets = SpecialTargets::WriteDirectly);

// Writes width x height palette indices (each below colours, at most 16) with
// their palette of 0x00RRGGBB as a 4-bit palette PNG, the same way.
bool WritePngIndexed(const std::string& path, const uint8_t* indices, int width, int height,
                     const uint32_t* palette, int colours, std::string& error);

// Whether each of count palette indices is below colours.
bool IndicesBelow(const uint8_t* indices, size_t count, int colours);
