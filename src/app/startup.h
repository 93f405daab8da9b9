// Choosing and starting the graphics screen, and the standing text styles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/graph.h"
#include "ui/text_style.h"

// The driver named by the last argument ("VGA", "EGA", "CGA", any case), else the detected one.
GraphicsDriver ChooseDriver(const std::vector<std::string>& args);
// The word that names a driver's screen on the command line: "VGA", "EGA" or "CGA".
const char* AdapterName(int16_t driver);
// The installed adapter, clamped to 1 (CGA), 3 (EGA) or 9 (VGA).
GraphicsDriver DetectDriver();
// The clamp of a detected driver number: 9 and above VGA, 3 to 8 EGA, anything
// lower (MCGA, no adapter found) CGA.
GraphicsDriver DriverFromDetected(int detected);
// Letters a-z become A-Z; the copy holds at most 255 characters.
std::string UpperCase(std::string_view text);
// Starts the screen in the driver's highest mode and gives the mouse the whole
// screen; false (and a negative driver) when the screen could not be started.
bool StartGraphics(int16_t& driver);
// The driver whose screen is running, told from the screen's size and colours.
GraphicsDriver ScreenDriver();
