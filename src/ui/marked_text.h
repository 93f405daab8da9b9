// Marked text: "~" and "@" switch colours instead of being drawn.
#pragma once

#include <string>
#include <string_view>

#include "ui/menu.h"

std::string StripMarks(std::string_view text);
int MarkedWidth(std::string_view text);
// Draws at the pen in the current text style; the pen ends after the last character.
void DrawMarkedText(const MenuPalette& colors, std::string_view text);
