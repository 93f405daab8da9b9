// The interactive program run on a backend someone else chose: the command line
// (launch/) and the page run it through here, and the tests in-process.
#pragma once

#include <string>
#include <vector>

#include "app/session.h"
#include "core/platform.h"

// The program's exit codes, for every way it runs.
constexpr int ExitSuccess = 0;  // a confirmed exit; a batch picture written
constexpr int ExitFailure = 1;  // the screen would not start, a picture not written, a batch run astray
constexpr int ExitUsage = 2;    // refused before the run: the command line or a batch request

// Runs the whole program on a platform that already holds its backend: start-up,
// main loop, shut-down. adapterArgs are the arguments left after the options; the
// last one may name the adapter. Returns the exit code.
int RunKurvex(Platform& platform, Session& session, const std::vector<std::string>& adapterArgs);
