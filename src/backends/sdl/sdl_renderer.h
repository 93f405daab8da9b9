// The renderer that shows one 640-column texture scaled into the window.
#pragma once

#include <SDL.h>

// Makes the renderer that costs least on this machine, null when none can be
// made. A graphics card's (OpenGL or what SDL prefers) where one draws; SDL's
// software renderer where OpenGL would be drawn by the processor (an X server
// without direct rendering, such as a virtual one, or Mesa's software
// rasterizers): it spends less time a frame, a sixth of the memory and no
// threads of its own. SDL_RENDER_DRIVER (software, opengl, ...) chooses instead.
SDL_Renderer* CreateCheapestRenderer(SDL_Window* window);
