// A window session recorded as a script (--record), and a script's start
// taken for its replay: the adapter and the palette files a run starts with,
// so that a replay in another directory shows the same screens.
#pragma once

#include <string>
#include <vector>

#include "app/settings.h"
#include "backends/headless/headless_backend.h"

// What a run with these adapter arguments starts with: the adapter it chooses
// and the palette files of the current directory as they are now.
ScriptStart FindRunStart(const std::vector<std::string>& adapterArgs);
// The head of a record: a comment that says how to replay it, then the start.
std::string RecordHead(const ScriptStart& start);
// Takes a script's start for the run: its adapter replaces the command line's,
// and its palette files are read in place of the directory's.
void TakeScriptStart(const ScriptStart& start, std::vector<std::string>& adapterArgs, ProgramSettings& settings);
