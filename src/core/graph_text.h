// Measures of the current text style beyond what graph.h offers.
#pragma once

// Advance of one character in the current text style, in pixels; TextWidth of
// a string is the sum of these.
int TextCharWidth(unsigned char c);
