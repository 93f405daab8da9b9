// The real window: the frames it is handed shown scaled to a 4:3 picture,
// keyboard and mouse as the PC delivers them, the speaker through the sound
// card.
#pragma once

#include <memory>
#include <string>

#include "core/backend.h"
#include "backends/window/window_module.h"

// Opens the window (title "Kurvex") and the sound device; null with error set
// when no window can be made. A missing sound device only costs the sound.
// The host writes the screenshots the window's F12 asks for.
std::unique_ptr<Backend> CreateSdlBackend(const WindowHost& host, std::string& error);
