// The band of inverted rows over the current label of the bar or of a
// pull-down. Drawn in exclusive-or, so no screen is saved; removing touches
// only rows that are inverted, so removing a band that is not there is safe.
#pragma once

#include "ui/menu.h"
#include "ui/menu_keys.h"

// Draws (on) or removes the band of a bar label. While drawing, one key is
// read ahead (the right button reads as Esc) and left in key; Left or Right
// cuts the animation short. key is no key when nothing was read. A left
// button seen while drawing ends the look-ahead and the pauses, so the runner
// meets the click while it is still down.
// Without lookAhead nothing is read (for a caller that would have to drop the key).
void HighlightBarItem(MenuBar& bar, const MenuItem& item, bool on, KeyEvent& key, bool lookAhead = true);
// The same for an item of an open pull-down; Up, Down, Left and Right cut it short.
void HighlightMenuItem(MenuBar& bar, const Menu& menu, const MenuItem& item, bool on, KeyEvent& key,
                       bool lookAhead = true);
// No pixel of screen row 1 has the menu text colour.
bool NoBarHighlight(const MenuBar& bar);

// Pause between two steps of the growing band, so that it shows as an
// animation on today's machines; the whole animation stays under 50 ms.
constexpr int BandStepMs = 3;
constexpr int BandAnimationMaxMs = 48;
