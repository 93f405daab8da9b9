// A headless screen with a small menu tree, for the tests of the menu keys,
// the highlight band and the runner.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/graph.h"
#include "backends/headless/headless_backend.h"
#include "core/input.h"
#include "core/platform.h"
#include "support/headless_fixture.h"
#include "support/text_styles.h"
#include "ui/marked_text.h"
#include "ui/menu.h"

namespace menutest {

// The default menu colours of each mode: black on white on the two-colour screen.
inline MenuPalette PaletteFor(int driver) { return DefaultMenuPalette(driver == CGA); }

// Bar, left to right:
//   "~≡~" 1 -> Desk: "~H~elp >" 2 (0/0) -> Help: "~D~eskTop" 3, "~G~raph" 5 (both 0/1);
//                    "~A~bout" 10 (0/0)
//   "~G~raph" 18, hot key 1007 (Alt+G)
//   "~M~isc." 35 -> Misc: "~C~lear Graph" 36 (1003, 1/0), "~F~unction List" 49 (1006, 0/0)
//   "~A~xis Info" 19, reports being left -> Axis: "~X~ Axis Data >" 20 (0/0) -> X: "X Mi~n~imum" 21,
//                             "X Ma~x~imum" 22 (both 0/1); "D~o~ts" 32 (0/1)
//   "~Q~uit" 99, the code of a closed window
struct TestMenus {
  MenuTree Tree;
  MenuBar* Bar = nullptr;
  Menu* Desk = nullptr;
  Menu* Help = nullptr;
  Menu* Misc = nullptr;
  Menu* Axis = nullptr;
  Menu* XAxis = nullptr;

  TestMenus(int driver, const MenuPalette& palette = MenuPalette{}) {
    MenuTree& t = Tree;
    Help = NewMenu(t, 0,
                   NewMenuItem(t, "~D~eskTop", 3, 0, false, true, nullptr,
                               NewMenuItem(t, "~G~raph", 5, 0, false, true, nullptr, nullptr)));
    Desk = NewMenu(t, 0,
                   NewMenuItem(t, "~H~elp >", 2, 0, false, false, Help,
                               NewMenuItem(t, "~A~bout", 10, 0, false, false, nullptr, nullptr)));
    Misc = NewMenu(t, 0,
                   NewMenuItem(t, "~C~lear Graph", 36, 1003, true, false, nullptr,
                               NewMenuItem(t, "~F~unction List", 49, 1006, false, false, nullptr, nullptr)));
    XAxis = NewMenu(t, 0,
                    NewMenuItem(t, "X Mi~n~imum", 21, 0, false, true, nullptr,
                                NewMenuItem(t, "X Ma~x~imum", 22, 0, false, true, nullptr, nullptr)));
    Axis = NewMenu(t, 0,
                   NewMenuItem(t, "~X~ Axis Data >", 20, 0, false, false, XAxis,
                               NewMenuItem(t, "D~o~ts", 32, 0, false, true, nullptr, nullptr)));
    MenuItem* quit = NewMenuItem(t, "~Q~uit", 99, 0, true, true, nullptr, nullptr);
    MenuItem* axis = NewMenuItem(t, "~A~xis Info", 19, 0, true, false, Axis, quit);
    axis->ReportsLeaving = true;
    MenuItem* misc = NewMenuItem(t, "~M~isc.", 35, 0, false, false, Misc, axis);
    MenuItem* graph = NewMenuItem(t, "~G~raph", 18, 1007, true, false, nullptr, misc);
    const std::string desk = std::string("~") + GlyphTripleBar + "~";
    MenuItem* root = NewMenuItem(t, desk, 1, 0, true, false, Desk, graph);
    Bar = NewMenuBar(t, palette, kurvex_test::MenuTextOffsetFor(driver), 17, root);
    Bar->QuitCode = 99;
  }
};

// A bound platform on the headless backend, the screen started in the
// driver's highest mode, the large style set and the test menu bar drawn.
struct MenuScreen {
  kurvex_test::HeadlessScreen Headless;
  Platform& Plat;
  HeadlessBackend* Io;
  std::unique_ptr<TestMenus> Menus;
  int Driver = VGA;

  explicit MenuScreen(const std::string& script, int driver = VGA)
      : Headless(script, driver), Plat(Headless.platform()), Io(&Headless.backend()), Driver(driver) {
    kurvex_test::LargeTextStyle(driver, HorizDir);
    SetTextJustify(LeftText, TopText);
    Menus = std::make_unique<TestMenus>(driver, PaletteFor(driver));
    DrawMenuBar(*Menus->Bar);
  }

  MenuBar& Bar() { return *Menus->Bar; }
  std::vector<uint8_t> Screen() const { return kurvex_test::VisiblePage(); }
};

// Centre of the bar label with this code.
inline int LabelX(const MenuBar& bar, int code) {
  for (const MenuItem* p = bar.Root; p != nullptr; p = p->Next) {
    if (p->Code == code) return BarItemX(bar.Root, code) + TextWidth(StripMarks(p->Text)) / 2;
  }
  return 0;
}

inline int LabelY() { return TextHeight(" ") / 2; }

}  // namespace menutest
