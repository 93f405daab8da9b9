/*
 * ReadPng opens the file, checks its eight signature bytes and hands the stream to Decode, which
 * drives libpng. libpng leaves a failed call by longjmp, so the pixel buffer, the row pointers and
 * the message belong to ReadPng and outlive the jump. A failure to open, recognise or decode the
 * file returns false with a message in error.
 */
#include "support/png_reader.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "files/escape.h"

namespace {

// Largest side read: keeps width * height * 4 far inside size_t.
constexpr int MaxSide = 1 << 15;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors through a longjmp; the message is kept here first.
void OnReadError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error != nullptr) *error = message;
  // libpng requires that an error handler does not return; the jump lands at the setjmp in Decode.
  png_longjmp(png, 1);
}

// Empty, so a warning neither prints nor fails the read.
void OnReadWarning(png_structp, png_const_charp) {}

bool Decode(std::FILE* file, std::vector<uint32_t>& rgb, int& width, int& height, std::vector<png_byte>& row,
            std::vector<png_bytep>& rows, std::string& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnReadError, OnReadWarning);
  if (png == nullptr) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 on the way in and nonzero when OnReadError jumps back, so each libpng error
  // below ends in this branch. An empty message means the info struct could not be made.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    if (error.empty()) error = "out of memory";
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  // png_error does not return. A side of 32768 still passes, 32769 does not.
  if (w == 0 || h == 0 || w > MaxSide || h > MaxSide) png_error(png, "picture size out of range");
  // Normalise every colour type and depth to 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The transforms above are only requests until png_read_update_info applies them, so the row
  // size is checked after it.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unexpected pixel layout");
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  rgb.assign(static_cast<size_t>(w) * h, 0);
  row.resize(static_cast<size_t>(w) * 4 * h);
  rows.resize(h);
  // The rows point into one block, so the picture ends up contiguous and can be walked by pixel
  // index below.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = row.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  for (size_t i = 0; i < rgb.size(); ++i) {
    // Bytes 12 34 56 FF (hex) become 0x00123456; alpha is dropped without blending.
    const png_byte* p = row.data() + i * 4;
    rgb[i] = (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
  }
  return true;
}

}  // namespace

bool ReadPng(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height, std::string& error) {
  error.clear();
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = "cannot open " + EscapedInput(path) + ": " + std::strerror(errno);
    return false;
  }
  png_byte signature[8];
  if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0) {
    error = EscapedInput(path) + " is not a PNG file";
    return false;
  }
  // Decode does not tell libpng that the signature was consumed, so it must be read again from the
  // start.
  std::rewind(file.get());
  std::vector<png_byte> buffer;
  std::vector<png_bytep> rows;
  if (!Decode(file.get(), rgb, width, height, buffer, rows, error)) {
    error = "cannot read " + EscapedInput(path) + ": " + error;
    // Decode sizes rgb before it reads the rows, so a picture that breaks off would leave zeroed
    // pixels here.
    rgb.clear();
    return false;
  }
  return true;
}
