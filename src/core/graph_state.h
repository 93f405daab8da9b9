// What the graphics layer keeps between calls. Owned by Platform (platform.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/frame.h"
#include "core/glyph_cache.h"

// A page of colour indices, all 0 when made. The memory comes from calloc,
// which hands out memory fresh from the system without writing it: a new
// screen costs nothing until it is drawn on.
class PageBuffer {
 public:
  PageBuffer() = default;
  explicit PageBuffer(size_t size)
      : bytes_(static_cast<uint8_t*>(std::calloc(size > 0 ? size : 1, 1))), size_(bytes_ ? size : 0) {
    if (!bytes_) std::abort();  // an exhausted heap ends the program
  }
  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  uint8_t& operator[](size_t i) { return bytes_.get()[i]; }
  const uint8_t& operator[](size_t i) const { return bytes_.get()[i]; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> bytes_;
  size_t size_ = 0;
};

struct GraphicsState {
  bool Started = false;
  int Driver = 0;
  int Mode = 0;
  int Width = 0;
  int Height = 0;
  int MaxColor = 15;
  int Result = 0;
  // Pages of Width * Height colour indices; page 0 is the visible one.
  std::vector<PageBuffer> Pages;
  int ActivePage = 0;
  uint64_t Serial = 0;
  // Rows and columns of lines, fills and saved blocks are drawn by quick paths
  // that must give the pixels of the general per-pixel ones; tests switch them
  // off to compare the two. InitGraph keeps the setting.
  bool QuickPaths = true;

  int ViewLeft = 0, ViewTop = 0, ViewRight = 0, ViewBottom = 0;
  bool Clip = true;
  int PenX = 0, PenY = 0;
  int Color = 15;
  int BkColor = 0;
  int WriteMode = 0;
  int LineStyle = 0;
  unsigned LinePattern = 0xFFFF;
  int FillPattern = 1;
  int FillColor = 15;

  int Font = 0;
  int Direction = 0;
  int CharSize = 1;
  int UserMultX = 1, UserDivX = 1, UserMultY = 1, UserDivY = 1;
  int JustifyH = 0, JustifyV = 2;
  // The styles text was drawn in, with their measures and glyphs (graph_text.cpp).
  GlyphCache Glyphs;

  // The colour each byte is shown as in a frame (VisibleFrame), made for the
  // background and colour count in ShownBkColor and ShownMaxColor.
  std::array<uint32_t, FrameColourCount> Shown{};
  int ShownBkColor = -1, ShownMaxColor = -1;
};
