// A window session recorded as a script (--record), a script's start taken
// for its replay (the adapter and the palette files a run starts with, so that
// a replay in another directory shows the same screens), and the bounds of a
// safe replay of a stranger's record (--replay).
#pragma once

#include <cstdint>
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

// The most a replay may do: its virtual time, and the pictures it writes.
constexpr uint64_t ReplayMaxMs = 3600000;
constexpr int ReplayMaxShots = 1000;

// Holds a record to what a replay may do: pictures only under plain names in
// the current directory (letters, digits, "-", "_", "." and "+", not
// beginning with "." or "-"), at most ReplayMaxShots of them, waits that add up
// to at most ReplayMaxMs. False with the reason in why (naming the line).
// Otherwise bounds the script so: its time ends at ReplayMaxMs, and its
// pictures replace only regular files.
bool BoundReplay(HeadlessScript& script, std::string& why);
