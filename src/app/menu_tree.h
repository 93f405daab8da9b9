// The program's one menu tree with every command code.
#pragma once

#include <cstdint>

#include "ui/menu.h"

// Builds the whole tree in the tree's storage and returns its bar, which holds
// a copy of the palette and the driver's text offset.
MenuBar* BuildMenuTree(MenuTree& tree, const MenuPalette& palette, int16_t driver);

// Bases of the nine colour lists: the colour of a choice is its code minus the base.
constexpr int GraphColourBase = 56;
constexpr int BackgroundColourBase = 72;
constexpr int MenuTextColourBase = 88;
constexpr int MenuBackgroundColourBase = 104;
constexpr int MenuHighlightColourBase = 120;
constexpr int MenuHighlight2ColourBase = 136;
constexpr int StatusTextColourBase = 153;
constexpr int StatusBackgroundColourBase = 171;
constexpr int AxisColourBase = 187;
