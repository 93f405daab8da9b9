// Start-up, the main loop and the exit question.
#pragma once

#include <string>
#include <vector>

#include "app/session.h"

// Starts the screen, builds the settings, the menu tree and the screen
// furniture and shows the title page. False when the screen cannot be started.
bool StartUp(Session& session, const std::vector<std::string>& adapterArgs);
// On a started screen: the defaults, the graph colour and the run's palette
// file, as start-up takes them; the result tells of a file it could not read.
PaletteResult ApplyStartSettings(ProgramSettings& settings);
// The menu tree as start-up leaves it for these settings: the item texts of
// the values in force and the choice each colour list opens at.
MenuBar* BuildStartMenuTree(MenuTree& tree, const ProgramSettings& settings);
// Runs the menu and carries out its commands until the exit is confirmed.
void RunMainLoop(Session& session);
// Asks "Are You Sure? (Y/N)" in the status bar; true for Yes (and when the user has quit).
bool ConfirmExit(const UiLook& look);
// Forgets the changes that would make leaving Axis Info redraw the axes.
void ClearChangeFlags(ProgramSettings& settings);
