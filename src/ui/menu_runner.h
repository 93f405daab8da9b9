// The pull-down menu runner.
#pragma once

#include "ui/menu.h"

// Results of RunPullDown besides a chosen item's code.
constexpr int PullDownCancelled = -1;  // Esc, right button, a click outside it
constexpr int PullDownNextBarItem = -2;  // Right on an item without a pull-down
constexpr int PullDownPrevBarItem = -3;  // Left

// Lets the user move over the bar and the pull-downs and returns one command
// code: a chosen item's Code, the Code of a bar item with ReportsLeaving whose
// pull-down was left, the current bar item's on a click outside everything,
// or the bar's QuitCode once the window was closed.
int RunMenu(MenuBar& bar);
// Runs one open (or to be opened) pull-down; done is shared by every level of
// one run and set when a global hot key chose an item.
int RunPullDown(MenuBar& bar, Menu& menu, bool& done);
// Closes the pull-downs left open; with a descent pending only the innermost.
void CloseOpenMenus(MenuBar& bar);
