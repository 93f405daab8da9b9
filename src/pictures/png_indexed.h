// The program's own writer of 4-bit palette pictures, the kind every screen
// is written as. It gives byte for byte the file libpng writes with zlib at
// level 1 and its run-length strategy (the settings png.cpp uses), in a
// fraction of the work: a screen is mostly long runs, and those are found
// eight bytes at a time and summed without visiting each byte again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Pictures whose rows hold no more than this many bytes are left to libpng,
// which narrows zlib's window for them; every screen is far larger.
constexpr size_t IndexedPngSmallestData = 16384;

// Two palette indices (each below 16) a byte, the left one in the high half.
// Returns a value of 16 or more when an index was, else one below 16.
uint8_t PackNibbles(const uint8_t* in, int width, uint8_t* out);
// The rows of a 4-bit picture as PNG stores them: a filter byte (none), then
// the row packed. False when an index is 16 or more (the rows are then of no use).
// The rows are made uninitialised and then written whole.
bool PackRows(const uint8_t* indices, int width, int height, std::unique_ptr<uint8_t[]>& rows);

// The shape of a picture's pixels on the screen it came from, as PNG's pHYs
// chunk gives it: X pixels a unit across for Y pixels a unit down (the unit
// unknown). Zero: square pixels, and no chunk written.
struct PixelAspect {
  uint32_t X = 0, Y = 0;
  bool Given() const { return X != 0 && Y != 0; }
};

// The whole PNG file of width x height palette indices (each below colours,
// 1 to 16) with their palette of 0x00RRGGBB, and the pixel aspect after the
// palette when one is given, where libpng puts it. False, and nothing made,
// for a picture of IndexedPngSmallestData bytes of rows or fewer.
bool EncodeIndexedPng(const uint8_t* indices, int width, int height, const uint32_t* palette, int colours,
                      std::vector<uint8_t>& out, PixelAspect aspect = {});
// The same from rows PackRows made.
bool EncodePackedPng(const uint8_t* rows, int width, int height, const uint32_t* palette, int colours,
                     std::vector<uint8_t>& out, PixelAspect aspect = {});
