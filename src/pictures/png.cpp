#include "pictures/png.h"

#include "pictures/png_indexed.h"

#include <png.h>
#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "files/escape.h"
#include "files/safe_file.h"

namespace {

// Largest side we accept: keeps width * height * 4 far inside size_t on every target.
constexpr int MaxSide = 1 << 15;

// libpng reports errors through a longjmp; the message is kept here first.
void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error != nullptr) *error = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The screen never shows more than 16 colours: such a picture is written with a
// 4-bit palette, a sixth of the data to compress. False when it has more.
bool PaletteOf(const uint32_t* rgb, size_t count, std::vector<uint32_t>& palette) {
  palette.clear();
  uint32_t last = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t c = rgb[i] & 0xFFFFFF;
    if (!palette.empty() && c == last) continue;
    last = c;
    if (std::find(palette.begin(), palette.end(), c) != palette.end()) continue;
    if (palette.size() == 16) return false;
    palette.push_back(c);
  }
  return true;
}

// The palette index of a colour known to be in the palette; runs of one colour
// are the rule, so the last answer is tried first.
png_byte IndexOf(uint32_t c, const std::vector<uint32_t>& palette, uint32_t& lastColour, png_byte& lastIndex) {
  c &= 0xFFFFFF;
  if (c != lastColour) {
    lastColour = c;
    lastIndex = static_cast<png_byte>(std::find(palette.begin(), palette.end(), c) - palette.begin());
  }
  return lastIndex;
}

// Whether each of count palette indices is below colours.
bool IndicesBelow(const uint8_t* indices, size_t count, int colours) {
  if (colours <= 0) return count == 0;
  if (colours > 255) return true;
  size_t i = 0;
  uint8_t high = 0;
#if defined(__SSE2__)
  if (colours == 16) {
    // Sixteen colours: no index has a bit above the lowest four.
    __m128i any = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16)
      any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(any, _mm_set1_epi8(static_cast<char>(0xF0))),
                                         _mm_setzero_si128())) != 0xFFFF) {
      return false;
    }
  }
#endif
  for (; i < count; ++i) high = std::max(high, indices[i]);
  return high < colours;
}


// Encode and Decode keep no C++ objects of their own (the caller owns every
// buffer), since libpng leaves them by longjmp.
// What to write: RGB pixels, with the palette they fit in when one was found,
// or palette indices (each below the palette's size) with their palette.
struct Source {
  const uint32_t* Rgb = nullptr;
  const uint8_t* Indices = nullptr;
  std::vector<uint32_t> Palette;  // empty: 8-bit RGB
  PixelAspect Aspect;
};

// Appends what libpng writes to the caller's buffer.
void OnPngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void OnPngFlush(png_structp) {}

bool Encode(std::vector<uint8_t>& out, const Source& source, int width, int height, std::vector<png_byte>& row,
            std::string& error) {
  const std::vector<uint32_t>& palette = source.Palette;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (png == nullptr) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    if (error.empty()) error = "out of memory";
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, OnPngWrite, OnPngFlush);
  // Screens are large flat areas: run-length matching at the fastest level
  // packs them nearly as well as the slow levels, in a fraction of the time.
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  const bool indexed = !palette.empty();
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), indexed ? 4 : 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color entries[16];
  if (indexed) {
    for (size_t k = 0; k < palette.size(); ++k) {
      entries[k].red = static_cast<png_byte>((palette[k] >> 16) & 0xFF);
      entries[k].green = static_cast<png_byte>((palette[k] >> 8) & 0xFF);
      entries[k].blue = static_cast<png_byte>(palette[k] & 0xFF);
    }
    png_set_PLTE(png, info, entries, static_cast<int>(palette.size()));
    png_set_check_for_invalid_index(png, 0);  // every index came from the palette
  }
  if (source.Aspect.Given()) png_set_pHYs(png, info, source.Aspect.X, source.Aspect.Y, PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  uint32_t lastColour = palette.empty() ? 0 : palette[0];
  png_byte lastIndex = 0;
  for (int y = 0; y < height; ++y) {
    const size_t start = static_cast<size_t>(y) * static_cast<size_t>(width);
    const uint32_t* src = source.Rgb != nullptr ? source.Rgb + start : nullptr;
    if (source.Indices != nullptr) {
      PackNibbles(source.Indices + start, width, row.data());
    } else if (indexed) {
      // Two pixels a byte, the left one in the high half.
      for (int x = 0; x < width; x += 2) {
        const png_byte left = IndexOf(src[x], palette, lastColour, lastIndex);
        const png_byte right = x + 1 < width ? IndexOf(src[x + 1], palette, lastColour, lastIndex) : 0;
        row[static_cast<size_t>(x / 2)] = static_cast<png_byte>((left << 4) | right);
      }
    } else {
      for (int x = 0; x < width; ++x) {
        row[static_cast<size_t>(x) * 3 + 0] = static_cast<png_byte>((src[x] >> 16) & 0xFF);
        row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>((src[x] >> 8) & 0xFF);
        row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x] & 0xFF);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

namespace {

bool Usable(int width, int height, std::string& error) {
  if (width > 0 && height > 0 && width <= MaxSide && height <= MaxSide) return true;
  error = "no picture to write";
  return false;
}

bool EncodeSource(const Source& source, int width, int height, std::vector<uint8_t>& file, std::string& error) {
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  file.clear();
  return Encode(file, source, width, height, row, error);
}

// Names the target in front of a reason found before it was written.
bool Named(const std::string& path, std::string& error) {
  error = error == "no picture to write" ? "no picture to write to " + EscapedInput(path)
                                         : "cannot write " + EscapedInput(path) + ": " + error;
  return false;
}

}  // namespace

bool EncodePng(const uint32_t* rgb, int width, int height, PixelAspect aspect, std::vector<uint8_t>& file,
               std::string& error) {
  error.clear();
  if (rgb == nullptr) width = 0;
  if (!Usable(width, height, error)) return false;
  Source source;
  source.Rgb = rgb;
  source.Aspect = aspect;
  if (!PaletteOf(rgb, static_cast<size_t>(width) * static_cast<size_t>(height), source.Palette)) {
    source.Palette.clear();
  }
  return EncodeSource(source, width, height, file, error);
}

bool EncodePngIndexed(const uint8_t* indices, int width, int height, const uint32_t* palette, int colours,
                      PixelAspect aspect, std::vector<uint8_t>& file, std::string& error) {
  error.clear();
  if (indices == nullptr || palette == nullptr) width = 0;
  if (!Usable(width, height, error)) return false;
  if (colours < 1 || colours > 16) {
    error = "a palette of " + std::to_string(colours) + " colours cannot be written";
    return false;
  }
  if (!IndicesBelow(indices, static_cast<size_t>(width) * static_cast<size_t>(height), colours)) {
    error = "a pixel outside the palette cannot be written";
    return false;
  }
  // Screens go through the program's own encoder, which makes the same file.
  if (EncodeIndexedPng(indices, width, height, palette, colours, file, aspect)) return true;
  Source source;
  source.Indices = indices;
  source.Palette.assign(palette, palette + colours);
  source.Aspect = aspect;
  return EncodeSource(source, width, height, file, error);
}

bool WritePngFile(const std::string& path, const std::vector<uint8_t>& file, std::string& error,
                  SpecialTargets targets) {
  error.clear();
  return WriteFileSafely(path, file.data(), file.size(), targets, error, Durability::SyncedWhenReplacing);
}

bool WritePng(const std::string& path, const uint32_t* rgb, int width, int height, std::string& error) {
  std::vector<uint8_t> file;
  if (!EncodePng(rgb, width, height, {}, file, error)) return Named(path, error);
  return WritePngFile(path, file, error);
}

bool WritePngIndexed(const std::string& path, const uint8_t* indices, int width, int height,
                     const uint32_t* palette, int colours, std::string& error) {
  std::vector<uint8_t> file;
  if (!EncodePngIndexed(indices, width, height, palette, colours, {}, file, error)) return Named(path, error);
  return WritePngFile(path, file, error);
}
