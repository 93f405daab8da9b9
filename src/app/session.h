// One run of the program: the settings, the menu tree and its bar.
#pragma once

#include "app/settings.h"
#include "ui/menu.h"

struct Session {
  ProgramSettings Settings;
  MenuTree Tree;
  MenuBar* Bar = nullptr;
  // The title page at start-up. A batch run leaves it out: its first key would
  // close the page unseen, and the page puts back every pixel it covered.
  bool TitlePage = true;
};
