// Entry of one number in the status bar.
#pragma once

#include <string_view>

#include "ui/menu.h"

// Offers oldValue with two decimals for editing; returns the new value or
// oldValue; changed is set exactly when the result differs. keepStatus leaves
// the input line standing.
double EnterNumber(MenuBar& bar, std::string_view prompt, double oldValue, uint8_t& changed,
                   bool keepStatus);
