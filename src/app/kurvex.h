// The program as a library: the thin main and the tests both run it through here.
#pragma once

#include <string>
#include <vector>

#include "app/session.h"
#include "platform/platform.h"

// Runs the whole program on a platform that already holds its backend: start-up,
// main loop, shut-down. adapterArgs are the arguments left after the options; the
// last one may name the adapter. Returns the exit code.
int RunKurvex(Platform& platform, Session& session, const std::vector<std::string>& adapterArgs);

// Parses the command line, makes the backend and runs the program.
int KurvexMain(int argc, char** argv);
