// The Graph command: the checks and prompts around one plot.
#pragma once

#include "app/settings.h"
#include "ui/menu.h"

// Checks, prompts, plots the current equation into the graph window and
// advances the graph colour; a refusal is a message waited on in the status bar.
void GraphCommand(ProgramSettings& settings, MenuBar& bar);
