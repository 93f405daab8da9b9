// The screen layout: the graph window and the two information panels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "ui/menu.h"

// The graph window, computed afresh from the running screen's text heights;
// its right edge is the screen's last column.
int16_t GraphLeft();
int16_t GraphTop();
int16_t GraphBottom();
// Fills the graph window with the settings' background colour and makes it the
// background; the curves drawn there are gone, and forgotten (Curves).
void ClearGraphWindow(ProgramSettings& s);
// Draws the intervals panel down the left edge, then the equation panel.
void ShowInfoPanels(const UiLook& look, const AxisSettings& axis, std::string_view equation);
void ShowIntervalsPanel(const UiLook& look, const AxisSettings& axis);
// Rewrites the item texts that show axis values, the mode, the dots and the angle unit.
void UpdateAxisLabels(MenuBar& bar, const AxisSettings& axis);
// Sets the remembered choice of all nine colour lists to the colours in force.
void UpdateColourChoices(MenuBar& bar, uint8_t graphColor, uint8_t backgroundColor,
                         uint8_t axisColor);
// Fixed point with exactly two decimals, rounded to the nearest hundredth, halves away from zero.
std::string FormatTwoDecimals(double value);

// Draw one panel with a ready text, unmarked, in the panel colours of the bar.
void DrawIntervalsPanel(const UiLook& look, std::string_view text);
void DrawEquationPanel(const UiLook& look, std::string_view text);
// The panel texts: "X Intervals: 1.00; Y Intervals: 1.00", "Equation: None." and so on.
std::string IntervalsText(const AxisSettings& axis);
std::string EquationText(std::string_view equation);
// Sets text (cut to 30 characters), key code and flags of every item with the
// code reachable from first through successors and sub-menus.
void SetItemText(MenuItem* first, int code, std::string_view text, int keyCode, bool closeMenu,
                 bool reopen);
// Sets LastCode of the pull-down opened by every item with the code.
void SetLastCode(MenuItem* first, int code, int value);
