// Text pages: a framed box of lines over the screen until a key or button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/menu.h"

using PageLines = std::vector<std::string>;

// Appends a line, cut to its first 255 characters.
void AddPageLine(PageLines& list, std::string_view text);
// Shows the page over the screen, waits for a key or button, restores the
// screen; the list is empty afterwards.
void ShowPage(const UiLook& look, PageLines& list, std::string_view footer);
