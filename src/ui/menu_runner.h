// The pull-down menu runner.
#pragma once

#include <cstdint>

#include "ui/menu.h"

// Results of a pull-down besides a chosen item's code.
constexpr int PullDownCancelled = -1;  // Esc, right button, a click outside it
constexpr int PullDownNextBarItem = -2;  // Right on an item without a pull-down
constexpr int PullDownPrevBarItem = -3;  // Left

// What a command left of the pull-downs that were open when it was chosen:
// the next run starts from it.
enum class MenuNext : uint8_t {
  Redrawn,  // the screen beneath may have changed: they close, or the chosen one reopens afresh
  Intact,   // nothing was drawn over them: they resume as they stand, band included
};

// Lets the user move over the bar and the pull-downs and returns one command
// code: a chosen item's Code, the Code of a bar item with ReportsLeaving whose
// pull-down was left, the current bar item's on a click outside everything,
// or the bar's QuitCode once the window was closed.
int RunMenu(MenuBar& bar, MenuNext next = MenuNext::Redrawn);
// Closes the pull-downs left open; with a return pending only the innermost.
void CloseOpenMenus(MenuBar& bar);
// The screen the open pull-downs were saved from is gone (a new graphics
// mode): they are forgotten, not put back.
void ForgetOpenMenus(MenuBar& bar);

// The one transition function of the MenuState (menu.h).
MenuState NextMenuState(MenuState state, MenuEvent event);
// A descent back to the chosen item follows.
bool Returning(MenuState state);
// The innermost pull-down of the path is closed.
bool InnermostClosed(MenuState state);
