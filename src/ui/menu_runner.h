// The pull-down menu runner.
#pragma once

#include "ui/menu.h"

// Lets the user move over the bar and the pull-downs and returns one command code.
int RunMenu(MenuBar& bar);
void CloseOpenMenus(MenuBar& bar);
