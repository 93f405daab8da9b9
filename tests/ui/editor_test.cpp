/*
 * Drives EditLine, the one-line editor at the bottom of the screen, through whole edits and checks
 * both the string it returns and the pixels it leaves. Each run builds its own Screen, whose input
 * is either a headless script or a list of steps with callbacks. Scripts suffice when only the
 * final state matters; steps let a test read or plant pixels between two keys. Drawing and pixel
 * reads go to the screen bound at that moment, so expected positions are computed from its text
 * metrics instead of being fixed numbers.
 */
#include "ui/editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/graph.h"
#include "core/keys.h"
#include "ui/marked_text.h"
#include "ui/status.h"
#include "support/ui_screen.h"

namespace {

using uitest::K;
using uitest::Screen;
using uitest::Step;

TEST(LineEditor, KeysEditTheLineAsTheUserExpects) {
  struct Case {
    const char* Name;
    std::string Initial;
    const char* Script;
    std::string Result;
  };
  // For example, "12" with Esc, 5, Enter goes to "", then "5", and returns "5". A character code
  // of 0 announces an extended key, so the editor reads again for the scan code; the held-button
  // case ends that second read without a key.
  const std::vector<Case> cases = {
      {"Enter first returns the initial text", "x+1", "key Enter", "x+1"},
      {"typed letters are upper-cased", "ab", "type x\nkey Enter", "abX"},
      {"Esc empties the line and editing goes on", "12", "key Esc\ntype 5\nkey Enter", "5"},
      {"Esc on an empty line gives up", "12", "key Esc\nkey Esc", ""},
      {"the right button does both", "12", "press right", ""},
      {"the left button ends like Enter", "12", "type 3\nwait 20\nclick left", "123"},
      {"Backspace at the start does nothing", "12", "key Home\nkey Backspace\nkey Enter", "12"},
      {"Left at the start does nothing", "12", "key Home\nkey Left\ntype a\nkey Enter", "A12"},
      {"Del past the end does nothing", "12", "key Del\nkey Enter", "12"},
      {"Right past the end does nothing", "12", "key Right\ntype 3\nkey Enter", "123"},
      {"Backspace deletes before the cursor", "123", "key Left\nkey Backspace\nkey Enter", "13"},
      {"Del deletes at the cursor", "123", "key Home\nkey Del\nkey Enter", "23"},
      {"End goes after the last character", "12", "key Home\nkey End\ntype 9\nkey Enter", "129"},
      {"Right moves over one character", "13", "key Home\nkey Right\ntype 2\nkey Enter", "123"},
      {"other extended keys do nothing", "7", "key F1\nkey Up\nkey Enter", "7"},
      {"control characters are inserted", "", "key Tab\nkey Enter", "\t"},
      {"a held left button ends the second read of an extended key", "4",
       "key Code 0\nwait 20\npress left", "4"},
      {"the initial text keeps its case", "sin(x)", "key Home\ntype y=\nkey Enter", "Y=sin(x)"},
  };
  for (const Case& c : cases) {
    Screen screen(VGA, c.Script);
    EXPECT_EQ(EditLine(screen.Bar(), "Enter ~X~:", c.Initial), c.Result) << c.Name;
    // A key still buffered would mean the editor returned with input unread, which the text alone
    // may not show.
    EXPECT_TRUE(screen.Headless().KeyBuffer().empty()) << c.Name;
  }
}

TEST(LineEditor, RefusesACharacterThatWouldPassTheScreenEdge) {
  for (const uitest::Mode& mode : uitest::AllModes) {
    const std::string prompt = "Equation:";
    Screen screen(mode.Driver, "type " + std::string(300, 'w') + "\nkey Enter");
    const std::string result = EditLine(screen.Bar(), prompt, "Y=");
    EXPECT_LE(MarkedWidth(result + " " + prompt), GetMaxX()) << mode.Name;
    // Together with the check above this pins the length: the result fits, and one more W would
    // not.
    EXPECT_GT(MarkedWidth(result + "W " + prompt), GetMaxX()) << mode.Name;
    // The two characters taken off are the initial "Y="; refusing the surplus must not disturb
    // what was already accepted.
    EXPECT_EQ(result, "Y=" + std::string(result.size() - 2, 'W')) << mode.Name;
    EXPECT_TRUE(screen.Headless().KeyBuffer().empty()) << mode.Name;
  }
}

// The screen as the editor left it, checked against the picture it must show:
// the initial text stays highlighted until the first editing key.
TEST(LineEditor, InitialTextIsHighlightedUntilTheFirstEditingKey) {
  struct Case {
    const char* Script;
    const char* Colours;  // of " Y Min:-10 "; the prompt's own "~" switches its highlight off
  };
  // Enter leaves "-10" in the second highlight (222). End changes no text, yet counts as an
  // editing key and turns it to plain text (TTT).
  const Case cases[] = {
      {"key Enter", "TTHHHHH222T"},
      {"key End\nkey Enter", "TTHHHHHTTTT"},
  };
  for (const Case& c : cases) {
    Screen screen(EGA, c.Script);
    EXPECT_EQ(EditLine(screen.Bar(), "~Y~ Min:", "-10"), "-10");
    const int top = GetMaxY() - TextHeight(" ") - 1;
    // Taken before the second Screen exists, because later reads see that one. The last two rows
    // are left out, so the cursor line need not be drawn in the expected picture.
    const uitest::Snapshot shown = uitest::Take(0, top, GetMaxX(), GetMaxY() - 2);
    const MenuPalette p = screen.Bar().MenuColors;
    // Equals top plus the bar's text offset.
    const int y = GetMaxY() - TextHeight(" ") + screen.Bar().TextOffset - 1;

    Screen expected(EGA);
    SetFillStyle(SolidFill, p.MenuBackground);
    Bar(0, top, GetMaxX(), GetMaxY());
    uitest::DrawExpected(p, 0, y, " Y Min:-10 ", c.Colours);
    EXPECT_EQ(uitest::CountDifferences(shown, uitest::Take(0, top, GetMaxX(), GetMaxY() - 2)), 0)
        << c.Script;
  }
}

// The cursor is a line on the second row from the bottom, under the character
// at the cursor or a blank's width past the end; moving it erases the old one.
TEST(LineEditor, CursorLineSitsUnderTheCursorCharacter) {
  Screen screen(VGA);
  const std::string prompt = "X:";
  std::vector<std::vector<int>> rows;
  auto row = [&] {
    rows.emplace_back();
    for (int x = 0; x <= GetMaxX(); ++x) rows.back().push_back(GetPixel(x, GetMaxY() - 1));
  };
  // Seen before each key: the initial cursor, after Home, after Right.
  screen.Script({K(0, row), K(ScanHome), K(0, row), K(ScanRight), K(13, row)});
  EXPECT_EQ(EditLine(screen.Bar(), prompt, "42"), "42");
  // Must stop the test here, since the loop below indexes expects by row number.
  ASSERT_EQ(rows.size(), 3u);
  const MenuPalette& p = screen.Bar().MenuColors;
  const int lead = MarkedWidth(" " + prompt);
  struct Expect {
    int From, To;
  };
  // Both ends are included. At 8 pixels a character, lead is 24 and the spans are 40 to 48, 24 to
  // 32 and 32 to 40.
  const Expect expects[] = {
      {lead + MarkedWidth("42"), lead + MarkedWidth("42 ")},
      {lead, lead + MarkedWidth("4")},
      {lead + MarkedWidth("4"), lead + MarkedWidth("42")},
  };
  for (size_t k = 0; k < rows.size(); ++k) {
    // The full width is compared, so a remnant of an earlier cursor fails too.
    for (int x = 0; x <= GetMaxX(); ++x) {
      const int want =
          (x >= expects[k].From && x <= expects[k].To) ? p.MenuHighlight2 : p.MenuBackground;
      ASSERT_EQ(rows[k][static_cast<size_t>(x)], want) << "x=" << x << " cursor #" << k;
    }
  }
}

// Pixels planted in the band before a key survive its repaint left of the
// first changed character, and are cleared from there on.
TEST(LineEditor, InsertingInTheMiddleRepaintsOnlyFromTheInsertionPoint) {
  for (const uitest::Mode& mode : {uitest::AllModes[0], uitest::AllModes[2]}) {
    Screen screen(mode.Driver);
    const std::string prompt = "~E~quation:";
    const int y = GetMaxY();                                // below the characters and the cursor
    const int keep = MarkedWidth(" " + prompt + "Y=") - 1;  // last column of the unchanged part
    // Falls inside the first repainted character: at 8 pixels a drawn character, keep is 95 and
    // the inserted 1 starts at 96.
    const int changed = keep + 2;
    // Must differ from the menu background, 1 on CGA and 7 elsewhere, or clearing would go
    // unnoticed.
    const int planted = mode.Driver == CGA ? 0 : 13;
    // If the last callback never runs, keptColour stays -1 and the check for 1 fails.
    int keptColour = -1, clearedColour = -1;
    screen.Script({K(0), K(ScanLeft),
                   K('1',
                     [&] {
                       // Planted after Left has put the cursor on the X and before the 1 is handed
                       // out, so only the insertion's repaint can touch these pixels.
                       PutPixel(0, y, planted);
                       PutPixel(keep, y, planted);
                       PutPixel(changed, y, planted);
                     }),
                   K(13, [&] {
                     keptColour = GetPixel(0, y) == planted && GetPixel(keep, y) == planted;
                     clearedColour = GetPixel(changed, y);
                   })});
    EXPECT_EQ(EditLine(screen.Bar(), prompt, "Y=X"), "Y=1X") << mode.Name;
    EXPECT_EQ(keptColour, 1) << mode.Name;
    EXPECT_NE(clearedColour, planted) << mode.Name;
  }
}

}  // namespace
