// The screen layout: the graph window and the two information panels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "ui/menu.h"

int16_t GraphLeft();
int16_t GraphTop();
int16_t GraphBottom();
// The graph window's right edge is the screen's last column.
void ClearGraphWindow(uint8_t color);
void ShowInfoPanels(const MenuBar& bar, const AxisSettings& axis, std::string_view equation);
void ShowIntervalsPanel(const MenuBar& bar, const AxisSettings& axis);
void UpdateAxisLabels(MenuBar& bar, const AxisSettings& axis);
void UpdateColourChoices(MenuBar& bar, uint8_t graphColor, uint8_t backgroundColor);
std::string FormatTwoDecimals(double value);
