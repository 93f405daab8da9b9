// Marked text: "~" and "@" switch colours instead of being drawn.
#pragma once

#include <string>
#include <string_view>

#include "ui/menu.h"

// Characters of code page 437 that the program's texts use (the position
// mark, 157, is PositionMark of ui/status.h).
constexpr char GlyphBlock = static_cast<char>(254);           // ■
constexpr char GlyphLeftGuillemet = static_cast<char>(174);   // «
constexpr char GlyphRightGuillemet = static_cast<char>(175);  // »
constexpr char GlyphTripleBar = static_cast<char>(240);       // ≡
constexpr char GlyphPi = static_cast<char>(227);              // π

std::string StripMarks(std::string_view text);
int MarkedWidth(std::string_view text);
// Draws at the pen in the current text style; the pen ends after the last character.
void DrawMarkedText(const MenuPalette& colors, std::string_view text);

// The colour flags of a marked text being drawn; both off at its start.
struct MarkState {
  bool First = false;   // toggled by "~"
  bool Second = false;  // toggled by "@"
};
// For "~" or "@": toggles its flag, sets the colour it selects and returns true.
// Any other character changes nothing and returns false.
bool ApplyColourMark(const MenuPalette& colors, MarkState& state, char c);
// Draws one character at the pen, advancing it by the character's width.
void DrawCharacter(char c);
