// One run of the program: the settings, the menu tree and its bar.
#pragma once

#include "app/settings.h"
#include "ui/menu.h"

struct Session {
  ProgramSettings Settings;
  MenuTree Tree;
  MenuBar* Bar = nullptr;
};
