// What the process sets up before it touches a file: the standard descriptors
// held open, so that no file the program makes takes their numbers and gets
// its messages; and handlers that take away the temporary files of writes in
// progress when a signal ends the run.
#pragma once

#include <signal.h>

// Opens /dev/null on each of standard input, output and error that is closed.
void OpenClosedStandardDescriptors();

// SIGINT, SIGTERM and SIGHUP (each unless ignored, as under nohup) remove the
// pending files (pending_files.h), then end the program as they would have.
void RemoveTemporariesOnSignals();

// While a window opens: SIGINT and SIGTERM are held back and left to the
// window, which ends the program on them as on a closed window; SIGHUP is
// held back too. The signals come through when this ends, the window open or
// not: the caller has removed or placed its temporary file by then.
class SignalsHeldForWindow {
 public:
  SignalsHeldForWindow();
  ~SignalsHeldForWindow();
  SignalsHeldForWindow(const SignalsHeldForWindow&) = delete;
  SignalsHeldForWindow& operator=(const SignalsHeldForWindow&) = delete;

 private:
  bool held_ = false;
  sigset_t saved_{};  // the mask before
};
