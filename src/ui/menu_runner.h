// The pull-down menu runner.
#pragma once

#include "ui/menu.h"

// The code the runner gives back when the window was closed (the exit command).
constexpr int QuitMenuCode = 55;
// The bar item whose pull-down reports being left without a choice.
constexpr int AxisInfoMenuCode = 19;

// Results of RunPullDown besides a chosen item's code.
constexpr int PullDownCancelled = -1;  // Esc, right button, a click outside it
constexpr int PullDownNextBarItem = -2;  // Right on an item without a pull-down
constexpr int PullDownPrevBarItem = -3;  // Left

// Lets the user move over the bar and the pull-downs and returns one command code.
int RunMenu(MenuBar& bar);
// Runs one open (or to be opened) pull-down; done is shared by every level of
// one run and set when a global hot key chose an item.
int RunPullDown(MenuBar& bar, Menu& menu, bool& done);
// Closes the pull-downs left open; with a descent pending only the innermost.
void CloseOpenMenus(MenuBar& bar);
