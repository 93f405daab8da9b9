// The program's two text styles per driver: the large one of the bars,
// prompts and pages, the small one of the information panels; and where the
// text of the menu and status bars sits in them.
#pragma once

#include <cstdint>

enum class TextKind : uint8_t { Small, Large };

// Sets the text style of that kind for a driver (CGA, EGA, VGA) in a direction.
void SetTextStyleFor(int16_t driver, int direction, TextKind kind);
// Vertical offset of the text on the menu bar and in the status bar.
int16_t MenuTextOffset(int16_t driver);
