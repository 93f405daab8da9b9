// The page's PNG writers, in place of png.cpp and png_indexed.cpp (which need
// zlib, which the page is built without). The page makes its pictures from its
// canvas (F12, the Screenshot button and a replay's shots download them); the
// program's own batch and script code, compiled into the page to check links
// and read sessions, never makes a picture there, and asked to it refuses.
#include <memory>
#include <string>
#include <vector>

#include "pictures/png.h"
#include "pictures/png_indexed.h"

namespace {

constexpr const char* NoPictures = "the page makes no picture files: F12 downloads the screen";

}  // namespace

bool EncodePng(const uint32_t*, int, int, PixelAspect, std::vector<uint8_t>& file, std::string& error) {
  file.clear();
  error = NoPictures;
  return false;
}

// Rows for a picture the page never makes: none.
bool PackRows(const uint8_t*, int, int, std::unique_ptr<uint8_t[]>& rows) {
  rows.reset();
  return false;
}

bool EncodePngIndexed(const uint8_t*, int, int, const uint32_t*, int, PixelAspect, std::vector<uint8_t>& file,
                      std::string& error) {
  file.clear();
  error = NoPictures;
  return false;
}

bool EncodePackedPng(const uint8_t*, int, int, const uint32_t*, int, std::vector<uint8_t>& out, PixelAspect) {
  out.clear();
  return false;
}

bool WritePngFile(const std::string& path, const std::vector<uint8_t>&, std::string& error, SpecialTargets) {
  error = std::string(NoPictures) + " (" + path + ")";
  return false;
}

