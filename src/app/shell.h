// Start-up, the main loop and the exit question.
#pragma once

#include <string>
#include <vector>

#include "app/session.h"

// Starts the screen, builds the settings, the menu tree and the screen
// furniture and shows the title page. False when the screen cannot be started.
bool StartUp(Session& session, const std::vector<std::string>& adapterArgs);
// Runs the menu and carries out its commands until the exit is confirmed.
void RunMainLoop(Session& session);
// Asks "Are You Sure? (Y/N)" in the status bar; true for Yes (and when the user has quit).
bool ConfirmExit(const UiLook& look);
// Forgets the changes that would make leaving Axis Info redraw the axes.
void ClearChangeFlags(ProgramSettings& settings);
