#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backends/common/arrow_cursor.h"

namespace {

constexpr uint32_t Blue = 0x0000AA;
constexpr uint32_t Guard = 0x123456;

TEST(ArrowCursor, ArrowHasABlackTipWhiteFillAndLeavesTheRestAlone) {
  std::vector<uint32_t> rgb(640 * 480, Blue);
  DrawArrowCursor(rgb.data(), 640, 480, 100, 50);
  auto at = [&](int x, int y) { return rgb[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]; };
  EXPECT_EQ(at(100, 50), 0x000000u);  // the tip
  EXPECT_EQ(at(101, 53), 0xFFFFFFu);  // inside
  EXPECT_EQ(at(99, 50), Blue);
  EXPECT_EQ(at(101, 50), Blue);       // right of the tip
  EXPECT_EQ(at(120, 80), Blue);
  int changed = 0;
  for (uint32_t p : rgb) changed += p != Blue;
  EXPECT_GT(changed, 60);
  EXPECT_LT(changed, 200);
}

TEST(ArrowCursor, ArrowAtTheEdgesIsClippedToThePicture) {
  struct Case {
    int x, y;
  };
  for (const Case c : {Case{638, 198}, Case{-5, -5}, Case{639, 0}, Case{0, 199}}) {
    // A guard band around a 640x200 picture catches any write outside it.
    const int w = 640, h = 200, pad = 32 * 640;
    std::vector<uint32_t> buf(static_cast<size_t>(w * h + 2 * pad), Guard);
    DrawArrowCursor(buf.data() + pad, w, h, c.x, c.y);
    for (int i = 0; i < pad; ++i) {
      ASSERT_EQ(buf[static_cast<size_t>(i)], Guard) << c.x << "," << c.y;
      ASSERT_EQ(buf[static_cast<size_t>(pad + w * h + i)], Guard) << c.x << "," << c.y;
    }
    if (c.x >= 0 && c.y >= 0) {
      EXPECT_EQ(buf[static_cast<size_t>(pad + c.y * w + c.x)], 0x000000u);
    }
    // Nothing wraps round from the right edge into the next row.
    if (c.x > w - 10 && c.y + 1 < h) {
      EXPECT_EQ(buf[static_cast<size_t>(pad + (c.y + 1) * w)], Guard);
    }
  }
}

}  // namespace
