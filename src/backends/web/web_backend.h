// The browser page: the framebuffer shown in a canvas, the keyboard and the
// mouse as the PC delivers them, the speaker through Web Audio, and a loop
// that hands the thread back to the browser whenever a frame is due and
// sleeps while the program waits for input.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "backends/common/scripted_input.h"
#include "core/backend.h"

// What the page runs beside the person's input, given once the page is open.
struct WebRun {
  // Played into the program's input (a link's keys, a replayed session); the
  // person's keys and clicks wait until it ends or is stopped. Not owned.
  ScriptedInput* Script = nullptr;
  // The head of the page's own record of the session, which the Record button
  // downloads; the record grows to at most RecordMaxBytes.
  std::string RecordHead;
  size_t RecordMaxBytes = 0;
  // The link of the screen now, for the Link button: true and a query, or
  // false and the reason there is none.
  std::function<bool(std::string& query, std::string& why)> Link;
};

class WebPageBackend : public Backend {
 public:
  virtual void BeginRun(WebRun run) = 0;
};

// Opens the page (its listeners, the files kept in its storage).
std::unique_ptr<WebPageBackend> CreateWebBackend();
// Tells the page that the program has ended (it says so, and how to start again).
void WebProgramEnded(int exitCode);
