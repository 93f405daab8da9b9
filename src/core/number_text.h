// Decimal texts of doubles, written and read the same with every C++ library
// the program is built with (not all of them convert floating point in
// <charconv>), and always with a point, whatever locale is in force.
#pragma once

#include <string>
#include <string_view>

// The shortest text that reads back as value, plain ("0.001", "123456") or
// with an exponent ("1e+05", "4.35e-07"), whichever is shorter, plain on a tie.
// Plain whole numbers are written with every digit the double holds.
std::string ShortestText(double value);
// A decimal number (digits, at most one point, an optional exponent) as the
// nearest double; text that is not one, or lies beyond the doubles, gives 0.
double ReadDecimal(std::string_view text);
