#include "backends/sdl/sdl_x11_errors.h"

#ifdef KURVEX_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

// Xlib's handler takes no user data: the one before ours has to live here,
// the window module's only mutable global (set once, from the main thread).
XErrorHandler previousHandler = nullptr;

int PassOverWindowGone(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  return previousHandler != nullptr ? previousHandler(display, e) : 0;
}

}  // namespace

void ToleratePassingWindowErrors() {
  if (previousHandler != nullptr) return;
  previousHandler = XSetErrorHandler(PassOverWindowGone);
}

#else

void ToleratePassingWindowErrors() {}

#endif
