#include "app/shell.h"

#include <algorithm>

#include "app/commands.h"
#include "app/dispatch.h"
#include "app/layout.h"
#include "app/menu_tree.h"
#include "app/page_texts.h"
#include "app/startup.h"
#include "core/graph.h"
#include "core/input.h"
#include "ui/menu_runner.h"
#include "ui/status.h"

void ClearChangeFlags(ProgramSettings& settings) {
  settings.AxisChanged = false;
  settings.DimensionsToggled = false;
  settings.DotsToggled = false;
}

PaletteResult ApplyStartSettings(ProgramSettings& s) {
  ApplyDefaults(s, SetDefaults());
  s.GraphColor = s.DefaultGraphColor;
  SetPaletteDefaults(s.Palette, s.AxisColor, s.BackgroundColor, TwoColourScreen());
  return LoadRunPalette(s);
}

MenuBar* BuildStartMenuTree(MenuTree& tree, const ProgramSettings& s) {
  MenuBar* bar = BuildMenuTree(tree, s.Palette, s.GraphDriver);
  UpdateAxisLabels(*bar, s.Axis);
  UpdateColourChoices(*bar, s.GraphColor, s.BackgroundColor, s.AxisColor);
  return bar;
}

bool StartUp(Session& session, const std::vector<std::string>& adapterArgs) {
  ProgramSettings& s = session.Settings;
  int16_t driver = ChooseDriver(adapterArgs);
  if (!StartGraphics(driver)) return false;
  s.GraphDriver = driver;
  // The bar does not exist yet: a file that cannot be read is reported once the screen is built.
  const PaletteResult loaded = ApplyStartSettings(s);
  SetTextStyleFor(driver, HorizDir, TextKind::Large);
  session.Bar = BuildStartMenuTree(session.Tree, s);
  MenuBar& bar = *session.Bar;
  DrawMenuBar(bar);
  ShowStatus(bar, "", true);
  ShowInfoPanels(bar, s.Axis, s.Equation);
  ClearGraphWindow(s);
  RedrawAxes(s);
  ClearChangeFlags(s);
  if (!loaded.Ok) ShowMessage(bar, loaded.Message);
  // The event handler shows the cursor once, and start-up shows it once more.
  MouseShowCursor();
  MouseShowCursor();
  if (session.TitlePage) ShowTitlePage(bar);
  return true;
}

bool ConfirmExit(const UiLook& look) {
  ShowStatus(look, "Are You Sure@?@ (~Y~/~N~)", true);
  for (;;) {
    int buttons = 0;
    const int answer = WaitKey(buttons);
    if (QuitRequested()) return true;
    const int statusTop = GetMaxY() - TextHeight(" ") - 1;
    const bool leftDown = buttons == 1;
    const int y = MouseY();
    if (leftDown && y < statusTop) continue;  // a click above the status bar is no answer
    bool yes = answer == 'y' || answer == 'Y';
    if (leftDown && y > statusTop) {
      const int c = GetMaxX() / 2;
      const int w = TextWidth("Are You Sure? (Y/N)") >> 1;
      const int x = MouseX();
      yes = yes || (x > c + w - TextWidth(" (Y/N)") && x < c + w - TextWidth("/N)"));
    }
    if (yes) return true;
    // A click that answered No must not also act on the menu that resumes.
    while (buttons != 0 && !QuitRequested()) buttons = MouseButtonState();
    ShowStatus(look, "", true);
    return false;
  }
}

void RunMainLoop(Session& session) {
  ProgramSettings& s = session.Settings;
  MenuBar& bar = *session.Bar;
  MenuNext next = MenuNext::Redrawn;
  for (;;) {
    const int code = RunMenu(bar, next);
    s.LastCommand = static_cast<int16_t>(std::clamp(code, -32768, 32767));
    next = DispatchCommand(s, bar, s.LastCommand);
    if (code == CodeOf(Command::AxisInfo) && (s.AxisChanged || s.DimensionsToggled || s.DotsToggled)) {
      ClearGraphWindow(s);
      RedrawAxes(s);
      ClearChangeFlags(s);
    }
    if (code == CodeOf(Command::Exit) && ConfirmExit(bar)) return;
    // A closed window ends the program even where a command would wait on.
    if (QuitRequested()) return;
  }
}
