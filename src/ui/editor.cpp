#include "ui/editor.h"

#include <string>

#include "core/graph.h"
#include "core/input.h"
#include "core/keys.h"
#include "ui/marked_text.h"
#include "ui/status.h"

namespace {

constexpr size_t MaxText = 255;

int UpperKey(int key) { return (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key; }

// A status text that starts clearing and drawing at x.
std::string AtPosition(int x, std::string_view rest) {
  std::string text(1, PositionMark);
  text += std::to_string(x);
  text += PositionMark;
  text += rest;
  return text;
}

// x of the cursor's edge after the first count characters of the text and its
// trailing blank: past the end the cursor is a blank wide.
int CursorEdge(const std::string& t, std::string_view prompt, size_t count) {
  std::string measured = (t + " ").substr(0, count);
  measured += ' ';
  measured += prompt;
  return MarkedWidth(measured);
}

void DrawCursor(const std::string& t, std::string_view prompt, size_t pos, int color) {
  SetColor(color);
  MouseHideCursor();
  const int y = GetMaxY() - 1;
  Line(CursorEdge(t, prompt, pos - 1), y, CursorEdge(t, prompt, pos), y);
  MouseShowCursor();
}

size_t CommonPrefix(const std::string& a, const std::string& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

std::string EditLine(const UiLook& look, std::string_view prompt, std::string_view initial) {
  const MenuPalette& colors = look.Colors;
  const std::string start(initial.substr(0, MaxText));
  const std::string lead = std::string(1, ' ').append(prompt);
  std::string t = start;
  std::string old = start;
  size_t pos = t.size() + 1;  // 1-based; size + 1 is after the end
  size_t oldPos = 0;
  bool first = true;

  ShowStatus(look, " ~" + std::string(prompt) + "~@" + start + "@ ", false);
  DrawCursor(t, prompt, pos, colors.MenuHighlight2);

  int key = 0;
  do {
    key = UpperKey(WaitKey());
    if (first && key != KeyEnter && key != KeyEsc) {
      // The initial text loses its highlight with the first editing key.
      ShowStatus(look, AtPosition(MarkedWidth(lead), start + " "), false);
    }
    if (key == KeyEsc) {
      if (!t.empty()) {
        t.clear();
        pos = 1;
      } else {
        key = KeyEnter;
      }
    } else if (key == KeyBackspace) {
      if (pos > 1) {
        --pos;
        t.erase(pos - 1, 1);
      }
    } else if (key == 0) {
      key = WaitKey();
      switch (key) {
        case ScanLeft:
          if (pos > 1) --pos;
          break;
        case ScanRight:
          if (pos <= t.size()) ++pos;
          break;
        case ScanDel:
          if (pos <= t.size()) t.erase(pos - 1, 1);
          break;
        case ScanEnd:
          pos = t.size() + 1;
          break;
        case ScanHome:
          pos = 1;
          break;
        default:
          break;
      }
    } else if (key != KeyEnter) {
      const char c = static_cast<char>(key);
      if (MarkedWidth(t + c + " " + std::string(prompt)) <= GetMaxX()) {
        t.insert(pos - 1, 1, c);
        ++pos;
        if (t.size() > MaxText) t.resize(MaxText);
        if (pos > t.size() + 1) pos = t.size() + 1;
      }
    }

    // Repaint from the first changed character only, so the line stays steady.
    const size_t same = CommonPrefix(old, t);
    ShowStatus(look, AtPosition(MarkedWidth(lead + old.substr(0, same)), t.substr(same)), false);
    if (oldPos > 0) DrawCursor(old, prompt, oldPos, colors.MenuBackground);
    DrawCursor(t, prompt, pos, colors.MenuHighlight2);
    old = t;
    oldPos = pos;
    first = false;
  } while (key != KeyEnter);
  return t;
}
