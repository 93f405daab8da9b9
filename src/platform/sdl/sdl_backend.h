// The real window: the framebuffer shown scaled to a 4:3 picture, keyboard and
// mouse as the PC delivers them, the speaker through the sound card.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

// Opens the window (title "Kurvex") and the sound device; null with error set
// when no window can be made. A missing sound device only costs the sound.
std::unique_ptr<Backend> CreateSdlBackend(std::string& error);
