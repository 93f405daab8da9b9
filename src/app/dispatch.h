// Carrying out the command codes that the menu runner returns.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/settings.h"
#include "ui/menu.h"
#include "ui/menu_runner.h"

// Carries out one command code (commands.h) and tells the menu runner what it
// left of the open pull-downs; codes that only open a pull-down, AxisInfo and
// Exit (the main loop's own) and codes no item carries do nothing.
MenuNext DispatchCommand(ProgramSettings& settings, MenuBar& bar, int16_t code);
// The help topics: the page of a topic; the pull-downs beneath stay intact.
MenuNext ShowHelp(const UiLook& look, int code);
// The choices of the nine colour lists (GraphColourBase .. AxisColourBase + 15).
void ColourCommand(ProgramSettings& settings, MenuBar& bar, int code);
// Vga, Ega, Cga: restarts the screen as VGA, EGA or CGA as far as the hardware allows.
void SwitchHardware(ProgramSettings& settings, MenuBar& bar, int code);
// Turns a switch over.
void Toggle(bool& flag);
// Draws the axes into the graph window, in the axis colour.
void RedrawAxes(const ProgramSettings& settings);
