// The page's stand-in for the PNG writers (png.cpp needs libpng and zlib,
// which the page is built without). The page makes its pictures from its
// canvas (F12, the Screenshot button and a replay's shots download them); the
// program's own batch and script code, compiled into the page to check links
// and read sessions, never writes a picture there, and asked to it refuses.
#include <string>

#include "pictures/png.h"

namespace {

bool Refuse(const std::string& path, std::string& error) {
  error = "the page writes no picture files (" + path + "): F12 downloads the screen";
  return false;
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t*, int, int, std::string& error) { return Refuse(path, error); }

bool WritePngIndexed(const std::string& path, const uint8_t*, int, int, const uint32_t*, int, std::string& error) {
  return Refuse(path, error);
}

bool IndicesBelow(const uint8_t* indices, size_t count, int colours) {
  for (size_t i = 0; i < count; ++i)
    if (indices[i] >= colours) return false;
  return true;
}
