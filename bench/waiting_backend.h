// The headless backend a benchmark runs on: its script types what it is given,
// then only waits, so that no plot sees the end of the script (which reads as
// Esc). Watched: drawn as for a person at the screen, progress lines and all.
#pragma once

#include <memory>
#include <string>

#include "backends/headless/headless_backend.h"

inline std::unique_ptr<HeadlessBackend> WaitingBackend(bool watched, std::string script = "") {
  for (int n = 0; n < 40; ++n) script += "wait 86400000\n";  // the longest wait a line may ask
  HeadlessScript parsed;
  std::string error;
  ParseHeadlessScript(script, parsed, error);
  parsed.Watched = watched;
  return std::make_unique<HeadlessBackend>(parsed);
}
