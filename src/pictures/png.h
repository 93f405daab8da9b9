// PNG files of the screen, written for screenshots (the tests read them back
// with tests/support/png_reader.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/safe_file.h"
#include "pictures/png_indexed.h"

// The PNG file of width x height pixels of 0x00RRGGBB, made in memory: with
// a 4-bit palette when they hold 16 colours or fewer, else as 8-bit RGB; with
// the pixel aspect when one is given. On failure false, and why in error.
bool EncodePng(const uint32_t* rgb, int width, int height, PixelAspect aspect, std::vector<uint8_t>& file,
               std::string& error);
// The same for width x height palette indices (each below colours, at most
// 16) with their palette of 0x00RRGGBB, as a 4-bit palette PNG.
bool EncodePngIndexed(const uint8_t* indices, int width, int height, const uint32_t* palette, int colours,
                      PixelAspect aspect, std::vector<uint8_t>& file, std::string& error);
// Writes a PNG file made above through WriteFileSafely (safe_file.h): a reader
// never sees half a picture, a link is written through, a FIFO or device
// written directly, "-" is standard output; with SpecialTargets::Refuse only a
// regular file (or none) is replaced. On failure false, and why in error.
bool WritePngFile(const std::string& path, const std::vector<uint8_t>& file, std::string& error,
                  SpecialTargets targets = SpecialTargets::WriteDirectly);

// EncodePng, then WritePngFile; the error names the path.
bool WritePng(const std::string& path, const uint32_t* rgb, int width, int height, std::string& error);
// EncodePngIndexed, then WritePngFile; the error names the path.
bool WritePngIndexed(const std::string& path, const uint8_t* indices, int width, int height,
                     const uint32_t* palette, int colours, std::string& error);
