/*
 * Draws marked lines in a framed box at the centre of the screen, waits for an answer and puts
 * back the pixels it covered. AddPageLine fills the list that ShowPage measures, draws and then
 * empties. Measuring and drawing both use the text style in force, so it has to be set before
 * ShowPage.
 */
#include "ui/pages.h"

#include <algorithm>
#include <memory>

#include "core/graph.h"
#include "core/input.h"
#include "ui/marked_text.h"
#include "ui/status.h"

namespace {

constexpr size_t MaxLine = 255;

struct PageBox {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

PageBox BoxFor(const PageLines& list) {
  int width = 0;
  // Twelve rows of margin: apart from TextOffset the text starts 6 below the top, which leaves
  // about 6 under the last line.
  int height = 12;
  for (const std::string& line : list) {
    width = std::max(width, MarkedWidth(line));
    height += TextHeight(line);
  }
  width += TextWidth("  ");
  const int cx = GetMaxX() / 2;
  const int cy = GetMaxY() / 2;
  return {cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2};
}

}  // namespace

void AddPageLine(PageLines& list, std::string_view text) {
  list.emplace_back(text.substr(0, MaxLine));
}

void ShowPage(const UiLook& look, PageLines& list, std::string_view footer) {
  const MenuPalette& colors = look.Colors;
  SetWriteMode(CopyPut);
  const PageBox box = BoxFor(list);

  auto saved = std::make_unique<uint8_t[]>(ImageSize(box.X1, box.Y1, box.X2, box.Y2));
  // Hidden before GetImage, or the cursor would be saved with the background and drawn back with
  // it later.
  MouseHideCursor();
  GetImage(box.X1, box.Y1, box.X2, box.Y2, saved.get());

  SetFillStyle(SolidFill, colors.MenuBackground);
  SetColor(colors.MenuBackground);
  Bar(box.X1, box.Y1, box.X2, box.Y2);
  SetColor(colors.MenuHighlight2);
  Bar3D(box.X1 + 1, box.Y1 + 1, box.X2 - 1, box.Y2 - 1, 0, false);
  Bar3D(box.X1 + 3, box.Y1 + 3, box.X2 - 3, box.Y2 - 3, 0, false);

  const int textX = box.X1 + TextWidth(" ");
  MoveTo(textX, box.Y1 + 6 + look.TextOffset);
  for (const std::string& line : list) {
    SetColor(colors.MenuText);
    // A fresh state for each line keeps a mark left open from colouring the next one.
    MarkState state;
    for (char c : line) {
      if (!ApplyColourMark(colors, state, c)) DrawCharacter(c);
    }
    MoveTo(textX, GetY() + TextHeight(line));
  }
  list.clear();

  ShowStatus(look, footer, true);
  MouseShowCursor();
  WaitKey();
  ShowStatus(look, "", true);

  MouseHideCursor();
  PutImage(box.X1, box.Y1, saved.get(), CopyPut);
  MouseShowCursor();
}
