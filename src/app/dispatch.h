// Carrying out the command codes that the menu runner returns.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/settings.h"
#include "ui/menu.h"

// Carries out one command code; codes that only open a pull-down, 19, 55 and
// codes no item carries do nothing.
void DispatchCommand(ProgramSettings& settings, MenuBar& bar, int16_t code);
// Codes 3-9: the help page of a topic; the pull-downs beneath stay intact.
void ShowHelp(MenuBar& bar, int code);
// Codes 56-202: the colour choices of the nine lists.
void ColourCommand(ProgramSettings& settings, MenuBar& bar, int code);
// Codes 51-53: restarts the screen as VGA, EGA or CGA as far as the hardware allows.
void SwitchHardware(ProgramSettings& settings, MenuBar& bar, int code);
// Stores 1 for 0 and 0 for anything else.
void Toggle(uint8_t& flag);
// Draws the axes into the graph window, in the axis colour.
void RedrawAxes(const ProgramSettings& settings);
// Shows a message centred in the status bar, waits for a key or button, clears it.
void ShowMessage(MenuBar& bar, std::string_view text);
