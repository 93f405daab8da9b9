/*
 * Removes, measures and draws text whose "~" and "@" marks switch colours. DrawMarkedText passes
 * each character to ApplyColourMark and draws only those it does not consume, so the pen advances
 * by visible text alone.
 */
#include "ui/marked_text.h"

#include "core/graph.h"
#include "core/input.h"
#include "ui/status.h"

std::string StripMarks(std::string_view text) {
  std::string noTilde;
  for (char c : text) {
    if (c != '~') noTilde += c;
  }
  std::string noAt;
  for (char c : noTilde) {
    if (c != '@') noAt += c;
  }
  // A group runs from one mark through the next; a lone mark goes alone.
  std::string out;
  // A mark, "40", a mark and "Name" leave "Name"; after a lone mark the text that follows is kept.
  for (size_t i = 0; i < noAt.size(); ++i) {
    if (noAt[i] != PositionMark) {
      out += noAt[i];
      continue;
    }
    size_t close = noAt.find(PositionMark, i + 1);
    if (close == std::string::npos) continue;
    i = close;
  }
  return out;
}

// Unlike StripMarks, this counts position marks and the digits between them.
int MarkedWidth(std::string_view text) {
  int width = 0;
  for (char c : text) {
    if (c == '~' || c == '@') continue;
    width += TextWidth(std::string_view(&c, 1));
  }
  return width;
}

// Switching one flag off selects MenuText even while the other flag is still on.
bool ApplyColourMark(const MenuPalette& colors, MarkState& state, char c) {
  if (c == '~') {
    state.First = !state.First;
    SetColor(state.First ? colors.MenuHighlight : colors.MenuText);
    return true;
  }
  if (c == '@') {
    state.Second = !state.Second;
    SetColor(state.Second ? colors.MenuHighlight2 : colors.MenuText);
    return true;
  }
  return false;
}

void DrawCharacter(char c) { OutText(std::string_view(&c, 1)); }

void DrawMarkedText(const MenuPalette& colors, std::string_view text) {
  SetColor(colors.MenuText);
  SetWriteMode(CopyPut);
  MouseHideCursor();
  MarkState state;
  for (char c : text) {
    if (!ApplyColourMark(colors, state, c)) DrawCharacter(c);
  }
  MouseShowCursor();
}
