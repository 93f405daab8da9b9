#include "ui/status.h"

#include <algorithm>
#include <memory>

#include "core/graph.h"
#include "core/input.h"
#include "ui/marked_text.h"

const char* const NoMessagesText =
    "@\xAE\xAE"
    "@ ~No~ Messages @\xAF\xAF"
    "@";

namespace {

// Positions far beyond the screen are all equally off it.
constexpr int PositionLimit = 100000;

// Reads the decimal number that starts at text[i] and runs to the next position
// mark (or the end); i is left on that mark. Anything but digits and a leading
// minus is skipped.
int ReadPosition(std::string_view text, size_t& i) {
  const size_t begin = i;
  bool negative = false;
  int value = 0;
  for (; i < text.size() && text[i] != PositionMark; ++i) {
    const char c = text[i];
    if (i == begin && c == '-') negative = true;
    if (c >= '0' && c <= '9') value = std::min(value * 10 + (c - '0'), PositionLimit);
  }
  return negative ? -value : value;
}

int BandTop() { return GetMaxY() - TextHeight(" ") - 1; }

}  // namespace

void ShowStatus(const UiLook& look, std::string_view text, bool centred) {
  const MenuPalette& colors = look.Colors;
  const bool twoPages = PageCount() == 2;  // the EGA mode: a second page to compose on
  MouseHideCursor();
  if (twoPages) SetActivePage(1);

  SetWriteMode(CopyPut);
  MarkState state;
  int start = 0;
  if (!text.empty() && text[0] == PositionMark) {
    size_t i = 1;
    start = ReadPosition(text, i);
  }
  SetFillStyle(SolidFill, colors.MenuBackground);
  SetColor(colors.MenuBackground);
  if (start <= GetMaxX()) Bar(std::max(start, 0), BandTop(), GetMaxX(), GetMaxY());
  SetColor(colors.MenuText);

  if (text.empty()) text = NoMessagesText;
  const int lineY = GetMaxY() - TextHeight(" ") + look.TextOffset - 1;
  if (centred) {
    MoveTo(GetMaxX() / 2 - TextWidth(StripMarks(text)) / 2, lineY);
  } else {
    MoveTo(start, lineY);
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (ApplyColourMark(colors, state, c)) continue;
    if (c == PositionMark) {
      ++i;
      const int x = ReadPosition(text, i);
      MoveTo(x, GetY());
      continue;
    }
    DrawCharacter(c);
  }

  if (twoPages) {
    // The whole band goes to the visible page at once, so the line never flickers.
    const int top = BandTop();
    const unsigned size = ImageSize(0, top, GetMaxX(), GetMaxY());
    auto block = std::make_unique<uint8_t[]>(size);
    GetImage(0, top, GetMaxX(), GetMaxY(), block.get());
    SetActivePage(0);
    PutImage(0, top, block.get(), CopyPut);
  }
  MouseShowCursor();
}

int WaitKey() {
  int buttons = 0;
  return WaitKey(buttons);
}

int WaitKey(int& buttons) {
  int c = 255;
  do {
    if (KeyWaiting()) c = ReadKeyChar();
    buttons = MouseButtonState();
    if (buttons == 1) {
      c = 13;
      MouseSpendLeftPress();
    } else if (buttons == 2) {
      c = 27;
    }
    if (c == 255 && buttons == 0) WaitingForInput();
  } while (c == 255);
  return c;
}

void ShowMessage(const UiLook& look, std::string_view text) {
  ShowStatus(look, text, true);
  WaitKey();
  ShowStatus(look, "", true);
}
