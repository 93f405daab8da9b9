// The browser page: the framebuffer shown in a canvas, the keyboard and the
// mouse as the PC delivers them, the speaker through Web Audio, and a loop
// that hands the thread back to the browser whenever a frame is due and
// sleeps while the program waits for input.
#pragma once

#include <memory>

#include "core/backend.h"

std::unique_ptr<Backend> CreateWebBackend();
// Tells the page that the program has ended (it says so, and how to start again).
void WebProgramEnded(int exitCode);
