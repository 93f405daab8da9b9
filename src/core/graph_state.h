// What the graphics layer keeps between calls. Owned by Platform (platform.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/frame.h"
#include "core/glyph_cache.h"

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
