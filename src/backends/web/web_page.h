// What the browser page (web_library.js) does for the backend. The page takes
// the browser's events into a queue of its own: the program is never entered
// from outside while it waits, it takes the events when it polls.
#pragma once

#include <cstdint>

// Kinds of event kurvex_next_event gives.
enum WebEventKind : int {
  WebNoEvent = 0,
  WebKeyDown = 1,     // code and key as KeyboardEvent gives them; fields: shift, ctrl, alt, altgr, numlock
  WebMouseMove = 2,   // fields: x, y, width, height (CSS pixels of the canvas)
  WebMouseDown = 3,   // fields: x, y, width, height, button bit
  WebMouseUp = 4,     // fields: button bit
  WebMouseLeave = 5,  // the pointer left the canvas
  WebFocusLost = 6,   // the page lost the keyboard: buttons let go of elsewhere are never reported
  WebText = 7,        // key: printable text (UTF-8) to be typed, key by key, as fast as the program reads
  WebCommand = 8,     // one of the page's buttons (web_links.h): field 0 the WebPageCommand
};
constexpr int WebEventFields = 6;

extern "C" {
// Installs the page's listeners, and keeps the current directory in the
// browser's storage from now on (files written there survive a reload). The
// page keeps *eventsWaiting at the number of events queued, so a poll with
// nothing to take asks the page nothing.
void kurvex_page_open(int* eventsWaiting);
// The oldest event not yet taken; WebNoEvent when there is none.
int kurvex_next_event(double* fields, char* code, int codeSize, char* key, int keySize);
// Hands the thread to the browser for ms milliseconds, or until the next
// event (0: only long enough to paint and take in events; negative: until
// the next event, however long). idle: the program waits for input with
// everything shown. What the page tells of the program: the keys in its
// keyboard buffer and still to be typed, and when (emscripten_get_now) it
// last drew.
void kurvex_wait(int ms, int idle, int keysWaiting, double lastDrawMs);
// Shows a frame of width x height RGBA pixels (null: the last one again) and
// the pointer over it at (x, y) when pointer is set. The page reads the
// pixels where they are until the next frame: they must stay unchanged.
void kurvex_show(const uint8_t* rgba, int width, int height, int pointer, int x, int y);
// The pointer's picture, RGBA with transparent pixels.
void kurvex_set_arrow(const uint8_t* rgba, int width, int height);
// A square wave of hz (0: silence), once the page may play sound.
void kurvex_tone(int hz);
void kurvex_toggle_full_screen(void);
// Downloads the last frame, without the pointer, as the next kurvex-NNNN.png.
// The program has ended with this exit code.
void kurvex_ended(int code);
}
