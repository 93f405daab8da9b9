// The program's one menu tree with every command code.
#pragma once

#include <cstdint>

#include "app/commands.h"
#include "ui/menu.h"

// Builds the whole tree in the tree's storage and returns its bar, which holds
// a copy of the palette, the driver's text offset and the code of a closed
// window (Exit); the Axis Info item reports being left.
MenuBar* BuildMenuTree(MenuTree& tree, const MenuPalette& palette, int16_t driver);
