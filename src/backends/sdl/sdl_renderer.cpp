#include "backends/sdl/sdl_renderer.h"

#include <SDL_syswm.h>

#include <initializer_list>

#ifdef KURVEX_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace {

bool Named(const char* name, const char* wanted) { return name != nullptr && SDL_strcasecmp(name, wanted) == 0; }

// SDL's software renderer draws into the window's own surface; told nothing,
// SDL decides how to back that surface by making an OpenGL context to ask for
// its vendor, which on a software rasterizer starts a thread a core for good.
SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// An X server that offers no direct rendering has OpenGL drawn by the processor.
bool XServerWithoutDirectRendering(SDL_Window* window) {
#ifdef KURVEX_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, "DRI3", &opcode, &event, &error) == False &&
         XQueryExtension(display, "DRI2", &opcode, &event, &error) == False;
#else
  (void)window;
  return false;
#endif
}

// The OpenGL renderer's context is current once it is made: its name tells
// Mesa's software rasterizers (llvmpipe, softpipe, swrast).
bool DrawnByTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncasecmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned int GlRenderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(getString(GlRenderer));
  if (name == nullptr) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (SDL_strstr(name, soft) != nullptr) return true;
  }
  return false;
}

}  // namespace

SDL_Renderer* CreateCheapestRenderer(SDL_Window* window) {
  // No vsync: a present must never hold up a plot.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (Named(asked, "software")) return SoftwareRenderer(window);
  if (asked != nullptr && *asked != '\0') return SDL_CreateRenderer(window, -1, 0);
  if (XServerWithoutDirectRendering(window)) return SoftwareRenderer(window);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr || !DrawnByTheProcessor(renderer)) return renderer;
  SDL_DestroyRenderer(renderer);
  return SoftwareRenderer(window);
}
