/*
 * Binds the platform for the length of the run, starts the session, runs the main loop and closes
 * the graphics screen.
 */
#include "app/kurvex.h"

#include <cstdio>

#include "app/shell.h"
#include "core/graph.h"

int RunKurvex(Platform& platform, Session& session, const std::vector<std::string>& adapterArgs) {
  ScopedPlatform bound(platform);
  if (!StartUp(session, adapterArgs)) {
    std::fprintf(stderr, "kurvex: the graphics screen could not be started\n");
    return ExitFailure;
  }
  RunMainLoop(session);
  CloseGraph();
  return ExitSuccess;
}
