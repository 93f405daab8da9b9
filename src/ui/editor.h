// The line editor in the status bar.
#pragma once

#include <string>
#include <string_view>

#include "ui/menu.h"

// Edits one line after the prompt; Enter or the left button returns the text,
// Esc or the right button on an empty line returns the empty text.
std::string EditLine(const UiLook& look, std::string_view prompt, std::string_view initial);
