// Whether an equation is one the program reads wholly, as written. The
// interactive program draws whatever a malformed equation evaluates to; a batch
// run exists to draw the equation the user wrote, so it refuses one the encoder
// and the conversion would read otherwise.
#pragma once

#include <string>
#include <string_view>

// equation: upper-cased and without blanks, as the entry line stores it, with
// its plotted variable (Y, X, R or Z) and a relation. Empty when the program
// reads it wholly; else what stops the reading and where, for a message.
std::string EquationFault(std::string_view equation);
