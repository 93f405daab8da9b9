#include "ui/highlight.h"

#include <algorithm>
#include <string>

#include "core/graph.h"
#include "core/input.h"
#include "core/keys.h"
#include "ui/marked_text.h"

namespace {

// Rows origin + 1 .. origin + h + 1, columns x0 .. x1.
struct Band {
  int X0 = 0;
  int X1 = 0;
  int Origin = 0;
  int H = 0;
};

int Blanks(int count) { return TextWidth(std::string(static_cast<size_t>(count), ' ')); }

bool IsBarArrow(int scan) { return scan == ScanLeft || scan == ScanRight; }

bool IsPullDownArrow(int scan) {
  return scan == ScanUp || scan == ScanDown || scan == ScanLeft || scan == ScanRight;
}

void DrawRow(const Band& band, int row) { Line(band.X0, band.Origin + row, band.X1, band.Origin + row); }

// A background pixel turns into colour 0 under the band.
bool RowInverted(const MenuBar& bar, const Band& band, int row) {
  const int bg = bar.MenuColors.MenuBackground;
  return (GetPixel(band.X0, band.Origin + row) ^ bg) == bg;
}

enum class AheadResult { Nothing, KeyRead, Arrow, LeftButton };

// Reads a key waiting (or the right button, as Esc) into key. An arrow of the
// set cuts the animation short.
AheadResult LookAhead(KeyEvent& key, bool (*isArrow)(int)) {
  if (!KeyWaiting()) {
    const int buttons = MouseButtonState();
    if (buttons == 1) return AheadResult::LeftButton;
    if (buttons != 2) return AheadResult::Nothing;
  }
  key = KeyEvent{MenuReadKey(), false};
  if (key.Key == 0 && KeyWaiting()) key = KeyEvent{MenuReadKey(), true};
  return key.Extended && isArrow(key.Key) ? AheadResult::Arrow : AheadResult::KeyRead;
}

void RunBand(const MenuBar& bar, const Band& band, bool on, bool lookAhead, KeyEvent& key,
             bool (*isArrow)(int)) {
  key = NoKey;
  SetWriteMode(XORPut);
  SetColor(bar.MenuColors.MenuBackground);
  MouseHideCursor();
  const int h = band.H;
  const int steps = h / 2 + 1;
  int stepMs = std::max(1, std::min(BandStepMs, BandAnimationMaxMs / std::max(steps, 1)));
  bool reading = lookAhead;
  // From the middle outwards: each step adds one row above and one below.
  for (int i = steps; i >= 1; --i) {
    if (!on) {
      if (RowInverted(bar, band, i)) DrawRow(band, i);
      if (RowInverted(bar, band, h - i + 2)) DrawRow(band, h - i + 2);
      continue;
    }
    // With an even h the first step draws the middle row twice; this puts it back.
    if (i == h / 2 && h % 2 == 0) DrawRow(band, h - i + 1);
    DrawRow(band, h - i + 2);
    DrawRow(band, i);
    if (reading) {
      switch (LookAhead(key, isArrow)) {
        case AheadResult::Arrow:
          SetWriteMode(CopyPut);
          return;  // the key read has shown the cursor again
        case AheadResult::KeyRead:
          reading = false;  // one key at most: a second would overwrite the first
          break;
        case AheadResult::LeftButton:
          // A click is on its way to the runner: finish at once so that it
          // finds the button still down.
          reading = false;
          stepMs = 0;
          break;
        case AheadResult::Nothing:
          break;
      }
    }
    if (i > 1 && stepMs > 0) PauseMs(stepMs);
  }
  SetWriteMode(CopyPut);
  MouseShowCursor();
}

}  // namespace

void HighlightBarItem(MenuBar& bar, const MenuItem& item, bool on, KeyEvent& key, bool lookAhead) {
  Band band;
  band.X0 = BarItemX(bar.Root, item.Code) - Blanks(1);
  band.X1 = band.X0 + TextWidth(StripMarks(item.Text) + "  ");
  band.Origin = 0;
  band.H = LineHeight(bar.Root);
  RunBand(bar, band, on, lookAhead, key, IsBarArrow);
}

void HighlightMenuItem(MenuBar& bar, const Menu& menu, const MenuItem& item, bool on, KeyEvent& key,
                       bool lookAhead) {
  Band band;
  band.X0 = menu.X + Blanks(1);
  band.X1 = menu.X + Blanks(3) + ItemsWidth(menu.First);
  band.Origin = TextHeight(" ") + ItemY(menu, &item);
  band.H = LineHeight(menu.First) - 1;
  RunBand(bar, band, on, lookAhead, key, IsPullDownArrow);
}

bool NoBarHighlight(const MenuBar& bar) {
  const int text = bar.MenuColors.MenuText;
  for (int x = 0; x <= GetMaxX(); ++x) {
    if (GetPixel(x, 1) == text) return false;
  }
  return true;
}
