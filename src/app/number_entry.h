// Entry of one number in the status bar.
#pragma once

#include <string_view>

#include "ui/menu.h"

// Offers oldValue with two decimals for editing; returns the new value or
// oldValue; changed is set exactly when the result differs. keepStatus leaves
// the input line standing.
double EnterNumber(const UiLook& look, std::string_view prompt, double oldValue, bool& changed,
                   bool keepStatus);

// Reads the whole text as a decimal number: leading blanks, a sign, digits with
// an optional point (5, 5., .25), an exponent within -63 .. 63, nothing after.
// False for anything else and for a value outside the range of the program's
// reals (0, or a magnitude from 2.9E-39 to 1.7E38).
bool ReadNumber(std::string_view text, double& value);
