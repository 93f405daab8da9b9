/*
 * Paints the pointer from a character map, pixel by pixel, straight into the caller's picture,
 * leaving transparent and off-picture pixels untouched.
 */
#include "backends/common/arrow_cursor.h"

namespace {

// 'X' black outline, '#' white fill, '.' transparent.
constexpr const char* Arrow[] = {
    "X..........", "XX.........", "X#X........", "X##X.......", "X###X......", "X####X.....",
    "X#####X....", "X######X...", "X#######X..", "X########X.", "X#####XXXXX", "X##X##X....",
    "X#X.X##X...", "XX..X##X...", "X....X##X..", ".....X##X..", "......XX...",
};
constexpr int ArrowRows = sizeof(Arrow) / sizeof(Arrow[0]);
static_assert(ArrowRows == ArrowCursorHeight);

}  // namespace

void DrawArrowCursor(uint32_t* rgb, int width, int height, int x, int y) {
  for (int row = 0; row < ArrowRows; ++row) {
    const int py = y + row;
    if (py < 0 || py >= height) continue;
    for (int col = 0; Arrow[row][col] != '\0'; ++col) {
      const int px = x + col;
      // Without the px test a negative column would land in the row above: with x = -3, columns 0
      // to 2 are skipped and drawing starts at column 3.
      if (px < 0 || px >= width || Arrow[row][col] == '.') continue;
      rgb[py * width + px] = Arrow[row][col] == '#' ? 0xFFFFFFu : 0x000000u;
    }
  }
}
