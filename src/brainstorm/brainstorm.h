// The brainstorm display: random lightning bolts with speaker sounds.
#pragma once

#include "ui/menu.h"

// Runs until a key or one mouse button; restores the screen, the status bar and the cursor.
void Brainstorm(MenuBar& bar);
